// POSIX body of FileReplacement: only code for POSIX systems here.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/PathFolder.h"
#include "platform/rtl/SystemReason.h"

namespace {

using file_api::OpenRetrying;

// The file a replace must rename onto: the target of a symbolic link, also of one
// whose target does not exist yet.
std::string ResolveLinks(const std::string& path) {
  std::string resolved = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(resolved.c_str(), target, sizeof target - 1);
    if (length <= 0) return resolved;
    const std::string named(target, static_cast<std::size_t>(length));
    resolved = named.front() == '/' ? named : FolderOf(resolved) + "/" + named;
  }
  return resolved;
}

// A file that is there but may not be written: replacing it would quietly undo the
// read-only bit its owner set, so it is refused as a write into it would be.
bool ReadOnly(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Six characters that no one can guess ahead, so that nobody can take the names first
// (arc4random cannot fail, unlike a device that a sandbox may hide).
std::string RandomSuffix() {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kDigits[::arc4random_uniform(36)];
  return suffix;
}

// "<target>.tmp-" and the suffix, with the target's own name cut (at a character's
// start) so that the whole name stays within the file system's limit for one name: any
// name the target may have, its temporary may have too.
std::string TemporaryName(const std::string& target, const std::string& suffix) {
  constexpr std::size_t kNameLimit = NAME_MAX;
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string tail = ".tmp-" + suffix;
  std::size_t nameEnd = target.size();
  if (nameEnd - nameStart + tail.size() > kNameLimit) {
    nameEnd = nameStart + kNameLimit - tail.size();
    while (nameEnd > nameStart && (static_cast<unsigned char>(target[nameEnd]) & 0xC0) == 0x80)
      --nameEnd;
  }
  return target.substr(0, nameEnd) + tail;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

FileReplacement::~FileReplacement() {
  handle_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileReplacement::Fail(const std::string& path, int code) {
  errorCode_ = code;
  errorText_ = path + ": " + SystemReason(code);
  handle_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  return false;
}

bool FileReplacement::HeldOpen(const std::string&) { return false; }

bool FileReplacement::Begin(const std::string& target, Permissions permissions) {
  target_ = ResolveLinks(target);
  if (ReadOnly(target_)) return Fail(target_, EACCES);
  // The mode is asked of open() itself rather than set afterwards, so that the umask and
  // a default ACL of the folder apply as they do to any new file.
  const mode_t mode = permissions == Permissions::OwnerOnly ? 0600 : 0666;
  // A unique name: a temporary left by a copy that was killed, or anything else that
  // happens to stand beside the target, never stands in the way (O_EXCL).
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryName(target_, RandomSuffix());
    const int fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      handle_.reset(fd);
      temporary_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return Fail(FolderOf(target_), errno);
  }
  return Fail(FolderOf(target_), EEXIST);
}

int FileReplacement::WindowsCode() const { return file_api::WindowsCodeOf(errorCode_, target_); }

bool FileReplacement::Write(std::string_view bytes) {
  if (!handle_) return Fail(target_, EBADF);
  return WriteAll(static_cast<int>(handle_.get()), bytes) || Fail(target_, errno);
}

bool FileReplacement::Commit() {
  if (temporary_.empty()) return Fail(target_, EBADF);
  if (::fsync(static_cast<int>(handle_.get())) != 0) return Fail(target_, errno);
  const int closed = ::close(static_cast<int>(handle_.release()));
  if (closed != 0 && errno != EINTR) return Fail(target_, errno);
  if (ReadOnly(target_)) return Fail(target_, EACCES);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(target_, errno);
  temporary_.clear();
  // The rename is only durable once the folder's entry is on disk too. A folder that
  // cannot be flushed (EINVAL: the file system has no such thing) is not a failure.
  const std::string folder = FolderOf(target_);
  const file_api::FileHandle dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (!dir) return Fail(folder, errno);
  const bool synced = ::fsync(static_cast<int>(dir.get())) == 0 || errno == EINVAL;
  return synced || Fail(folder, errno);
}

void FileReplacement::RemoveLeftovers(const std::string& target) {
  const std::string sample = TemporaryName(ResolveLinks(target), "XXXXXX");
  const std::string folder = FolderOf(sample);
  const std::size_t slash = sample.rfind('/');
  const std::string prefix =
      sample.substr(slash == std::string::npos ? 0 : slash + 1, std::string::npos);
  const std::string start = prefix.substr(0, prefix.size() - 6);
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() || name.compare(0, start.size(), start) != 0) continue;
    ::unlinkat(::dirfd(entries), name.c_str(), 0);
  }
  ::closedir(entries);
}
