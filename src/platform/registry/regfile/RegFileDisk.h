#pragma once
// The settings file's dealings with the file system (POSIX). Every failure comes back as a
// text naming the file or folder and the reason, for the second line of the message
// the user sees.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/ScopedHandle.h"

struct FileDescriptorTraits {
  using handle_type = int;
  static int Invalid() { return -1; }
  static bool IsValid(int fd) { return fd >= 0; }
  void Close(int fd) const;
};
using FileDescriptor = ScopedHandle<FileDescriptorTraits>;

// Settings take a few hundred bytes; a file far beyond that is not ours, and is never
// read into memory.
inline constexpr std::uint64_t kMaxRegFileSize = 16u << 20;

// The folder and every missing folder above it, each new one with mode 0700. One
// stat when the folder is there already.
bool MakeRegFileFolder(const std::string& folder, std::string& detail);

// An exclusive advisory lock (flock) on a lock file of its own, held until Release or
// the object's end. Writers hold it from re-reading the file to replacing it; readers
// need none, as the settings file is only ever replaced whole, by rename.
class RegFileLock {
 public:
  // Waits at most `wait` for another holder to let go.
  bool Acquire(const std::string& lockFile, std::chrono::milliseconds wait, std::string& detail);
  void Release() { fd_.reset(); }
  bool Held() const { return static_cast<bool>(fd_); }

 private:
  FileDescriptor fd_;
};

enum class ReadOutcome {
  Read,
  Missing,     // no file: a first start
  Failed,      // the system refused the read (detail says why)
  NotRegular,  // a folder, FIFO, device or socket: not opened for reading, never waited on
  TooLarge,    // a regular file over kMaxRegFileSize
};
// Only a regular file is read (a symbolic link to one is followed); anything else is
// refused at once, without blocking and without reading it.
ReadOutcome ReadRegFile(const std::string& file, std::string& bytes, std::string& detail);

// Renames the file (the file a symbolic link names, when it is one) to
// "<name>.unreadable-<YYYYMMDD-HHMMSS>" beside it, in local time, with "-2", "-3"... when
// that name is taken: it is kept, never overwritten. `kept` is the new path.
bool SetAsideRegFile(const std::string& file, std::string& kept, std::string& detail);

// Replaces the settings file whole with `bytes` (see FileReplacement): a temporary file of
// a unique name beside it (mode 0600), synced, renamed over it, the folder synced. A
// symbolic link is followed; a read-only settings file is refused and left as it is.
bool ReplaceRegFile(const std::string& file, std::string_view bytes, std::string& detail);
