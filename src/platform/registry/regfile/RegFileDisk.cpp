// Only POSIX file-system code here.
#include "platform/registry/regfile/RegFileDisk.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <thread>
#include <utility>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileApi_posix.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SystemReason.h"
#include "platform/rtl/WindowsErrors.h"

namespace {

using file_api::OpenRetrying;

// A failure of the settings store, in the words the second line of its message gives.
Failure Refused(std::string reason) { return {kErrorAccessDenied, std::move(reason)}; }

Failure Refused(const std::string& path, int error) {
  return Refused(path + ": " + SystemReason(error));
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// The file a symbolic link names, resolved; the path itself when it is no link.
std::string RealFile(const std::string& file) {
  char resolved[PATH_MAX];
  // When the path cannot be resolved, as for a missing file, it comes back as given, and the
  // caller's next system call reports the reason.
  return ::realpath(file.c_str(), resolved) != nullptr ? std::string(resolved) : file;
}

// Exact to one second only, so two calls can give the same stamp; SetAsideRegFile tells such names
// apart by a number.
std::string LocalTimeStamp() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  char stamp[32];
  ::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// rename(2) that never replaces what is at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean that the flag or the call is not supported. Any other, EEXIST for a
  // taken name among them, is the answer itself.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: a hard link fails on a name that is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The change time is kept beside the modification time because a program can set the latter back
// to an old value, but not the former.
RegFileStamp StampOf(const struct stat& info) {
  return RegFileStamp{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size), Nanoseconds(info.st_mtim),
                      Nanoseconds(info.st_ctim)};
}

}  // namespace

Failure MakeRegFileFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
      const std::string part = folder.substr(0, end);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return Refused(part, errno);
      if (end == std::string::npos) break;
    }
    if (::stat(folder.c_str(), &info) != 0) return Refused(folder, errno);
  }
  if (!S_ISDIR(info.st_mode)) return Refused(folder, ENOTDIR);
  return {};
}

Failure RegFileLock::Acquire(const std::string& lockFile, std::chrono::milliseconds wait) {
  file_api::FileHandle fd(OpenRetrying(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600));
  if (!fd) return Refused(lockFile, errno);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(static_cast<int>(fd.get()), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Refused(lockFile, errno);
    if (std::chrono::steady_clock::now() >= deadline) {
      return Refused(lockFile + ": still locked by another running copy after " +
                     std::to_string(wait.count()) + " ms");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  fd_ = std::move(fd);
  return {};
}

bool StampRegFile(const std::string& file, RegFileStamp& stamp) {
  struct stat info {};
  // Follows a symbolic link, as the open in ReadRegFile does, so the stamps of both describe the
  // same file.
  if (::stat(file.c_str(), &info) != 0) return false;
  stamp = StampOf(info);
  return true;
}

ReadOutcome ReadRegFile(const std::string& file, std::string& bytes, RegFileStamp& stamp,
                        Failure& failure) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const file_api::FileHandle fd(OpenRetrying(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    // ENOTDIR: a file stands where a folder of the path should be, so there is
    // no settings file; making the folder will say what is wrong.
    if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
    failure = Refused(file, errno);
    return ReadOutcome::Failed;
  }
  struct stat info {};
  if (::fstat(static_cast<int>(fd.get()), &info) != 0) {
    failure = Refused(file, errno);
    return ReadOutcome::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    failure = Refused(file + ": " + KindOf(info.st_mode) + ", not a regular file");
    return ReadOutcome::NotRegular;
  }
  const auto tooLarge = [&](std::uint64_t size) {
    failure = Refused(file + ": " + std::to_string(size) +
                      " bytes, more than a settings file may hold (" +
                      std::to_string(kMaxRegFileSize >> 20) + " MiB)");
    return ReadOutcome::TooLarge;
  };
  if (static_cast<std::uint64_t>(info.st_size) > kMaxRegFileSize) return tooLarge(info.st_size);
  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  if (const Failure failed = file_api::ReadToEnd(fd.get(), kMaxRegFileSize, read)) {
    failure = Refused(file + ": " + failed.reason);
    return ReadOutcome::Failed;
  }
  // It may grow while we read; the limit holds all the same.
  if (read.size() > kMaxRegFileSize) return tooLarge(read.size());
  bytes = std::move(read);
  stamp = StampOf(info);
  return ReadOutcome::Read;
}

Failure SetAsideRegFile(const std::string& file, std::string& kept) {
  const std::string real = RealFile(file);
  const std::string base = real + ".unreadable-" + LocalTimeStamp();
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const int error = RenameNoReplace(real, name);
    if (error == 0) {
      kept = name;
      return {};
    }
    if (error != EEXIST) return Refused(real, error);
  }
  return Refused(base, EEXIST);
}

Failure ReplaceRegFile(const std::string& file, std::string_view bytes) {
  if (bytes.size() > kMaxRegFileSize) {
    return Refused(file + ": the settings would take " + std::to_string(bytes.size()) +
                   " bytes, more than a settings file may hold (" +
                   std::to_string(kMaxRegFileSize >> 20) + " MiB)");
  }
  // Written under the file's lock: a temporary found beside it now is a killed run's,
  // which the replacement's Begin removes.
  if (const Failure failure =
          FileReplacement::ReplaceWith(file, bytes, FileReplacement::Permissions::OwnerOnly))
    return Refused(failure.reason);
  return {};
}
