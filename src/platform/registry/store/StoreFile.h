#pragma once
// The store's dealings with the file system (POSIX). Every failure comes back
// as a text naming the file or folder and the system's reason, for the second
// line of the message the user sees.

#include <chrono>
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

// The folder and every missing folder above it, each new one with mode 0700.
bool MakeStoreFolder(const std::string& folder, std::string& detail);

// An exclusive advisory lock (flock) on a lock file of its own, held while the
// object lives. Writers take it around read-apply-replace; readers need none,
// as the store file is only ever replaced whole, by rename.
class StoreLock {
 public:
  // Waits at most `wait` for another holder to let go.
  bool Acquire(const std::string& lockFile, std::chrono::milliseconds wait, std::string& detail);

 private:
  FileDescriptor fd_;
};

enum class ReadOutcome { Read, Missing, Failed };
ReadOutcome ReadStoreFile(const std::string& file, std::string& bytes, std::string& detail);

// Writes `bytes` to a temporary file beside the store file (mode 0600), syncs
// it, renames it over the store file and syncs the folder, so the store file
// is always either the old one or the new one, whole. A symbolic link is
// followed: the file it points to is the one replaced.
bool ReplaceStoreFile(const std::string& file, std::string_view bytes, std::string& detail);
