#pragma once
// The settings file's dealings with the file system (POSIX). Every failure comes back as a
// Failure with the code the registry gives for a key it may not write (access denied)
// and a reason naming the file or folder and what is wrong, for the second line of the
// message the user sees.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/FileApi.h"

// Settings take a few hundred bytes; a file far beyond that is not ours, and is never
// read into memory.
inline constexpr std::uint64_t kMaxRegFileSize = 16u << 20;

// The folder and every missing folder above it, each new one with mode 0700. One
// stat when the folder is there already.
Failure MakeRegFileFolder(const std::string& folder);

// An exclusive advisory lock (flock) on a lock file of its own, held until Release or
// the object's end. Writers hold it from re-reading the file to replacing it; readers
// need none, as the settings file is only ever replaced whole, by rename.
class RegFileLock {
 public:
  // Waits at most `wait` for another holder to let go.
  Failure Acquire(const std::string& lockFile, std::chrono::milliseconds wait);
  void Release() { fd_.reset(); }
  bool Held() const { return static_cast<bool>(fd_); }

 private:
  file_api::FileHandle fd_;
};

// Which version of the settings file a reading saw. The file is only ever replaced whole,
// by rename, which gives it a new inode; an edit in place changes its size or times.
struct RegFileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modified = 0;  // ns
  std::int64_t changed = 0;   // ns
  bool operator==(const RegFileStamp&) const = default;
};

// The stamp of the file as it is now; false when it cannot be had (a missing file among
// others).
bool StampRegFile(const std::string& file, RegFileStamp& stamp);

enum class ReadOutcome {
  Read,
  Missing,     // no file: a first start
  Failed,      // the system refused the read
  NotRegular,  // a folder, FIFO, device or socket: not opened for reading, never waited on
  TooLarge,    // a regular file over kMaxRegFileSize
};
// Only a regular file is read (a symbolic link to one is followed); anything else is
// refused at once, without blocking and without reading it. `stamp` is the file's as it
// was read. What the read found is the outcome; `failure` says why for Failed, NotRegular
// and TooLarge.
ReadOutcome ReadRegFile(const std::string& file, std::string& bytes, RegFileStamp& stamp,
                        Failure& failure);

// Renames the file (the file a symbolic link names, when it is one) to
// "<name>.unreadable-<YYYYMMDD-HHMMSS>" beside it, in local time, with "-2", "-3"... when
// that name is taken: it is kept, never overwritten. `kept` is the new path.
Failure SetAsideRegFile(const std::string& file, std::string& kept);

// Replaces the settings file whole with `bytes` (see FileReplacement): a temporary file of
// a unique name beside it (mode 0600), synced, renamed over it, the folder synced. A
// symbolic link is followed; a read-only settings file is refused and left as it is.
// Bytes over kMaxRegFileSize are refused too, before anything is written: a file the next
// start would set aside unread must never replace one it can read.
Failure ReplaceRegFile(const std::string& file, std::string_view bytes);
