// POSIX body of FileReplacement: only code for POSIX systems here.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileApi_posix.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/PathFolder.h"
#include "platform/rtl/SystemReason.h"
#include "platform/rtl/Utf8.h"

namespace {

using file_api::OpenRetrying;

// The file a replace must rename onto: the target of a symbolic link, also of one
// whose target does not exist yet. Each link is followed as the kernel follows one
// (fs.protected_symlinks), whatever that setting is here: in a folder that is sticky and
// writable by all, such as /tmp, only a link of our own user or of the folder's owner,
// since anyone may leave one there to make us replace a file of their choosing. 0, or
// EACCES for a link not to be followed.
int ResolveLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat link {};
    if (::lstat(resolved.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return 0;
    struct stat folder {};
    constexpr mode_t kOpenToAll = S_ISVTX | S_IWOTH;
    if (::stat(FolderOf(resolved).c_str(), &folder) == 0 &&
        (folder.st_mode & kOpenToAll) == kOpenToAll && link.st_uid != ::geteuid() &&
        link.st_uid != folder.st_uid)
      return EACCES;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(resolved.c_str(), target, sizeof target - 1);
    if (length <= 0) return 0;
    const std::string named(target, static_cast<std::size_t>(length));
    resolved = named.front() == '/' ? named : FolderOf(resolved) + "/" + named;
  }
  return 0;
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
    nameEnd = nameStart +
              utf8::CutToBytes(std::string_view(target).substr(nameStart), kNameLimit - tail.size())
                  .size();
  }
  return target.substr(0, nameEnd) + tail;
}

// Whether `name` is one of the temporaries TemporaryName gives for `sample` (a name of
// the same length, the same start, six characters of RandomSuffix's).
bool TemporaryOf(const std::string& name, const std::string& sample) {
  const std::size_t start = sample.size() - 6;
  if (name.size() != sample.size() || name.compare(0, start, sample, 0, start) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// A temporary is held by its writer for as long as the writer may still use it: an
// open-file-description lock (file_api::LockWhole), which the kernel lets go however the
// writer ends (a kill included). So a temporary whose lock can be had is a leftover, and
// one whose lock cannot is a running replacement's, this program's or another's. Writers
// take a write lock, the sweep a read lock, which needs no right to write the file.
using file_api::LockWhole;

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// What an existing target's owner gave it goes over to the new file: its owner and
// group, as far as we may set them, and its permission bits (for a private file at most
// the owner's read and write); a new file keeps what open() gave it. The set-id bits are
// not carried over, being no part of a document, and the group's bits only when the group
// is the old one, so that the new file is never open to more people than the old one
// was. 0 or errno: a mode that cannot be set fails the replacement when the new file
// would be open to more than that (a file system without modes of its own, such as a
// FAT stick, gives every file the same and refuses a change); an owner that cannot be
// set does not, as only root may give a file away.
int KeepWhatTheOwnerGave(int fd, const std::string& target, FileReplacement::Permissions asked) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    // The group alone we may set to any group of ours. What could be set is read back.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither: the group's bits are dropped below.
    }
    if (::fstat(fd, &now) != 0) return errno;
  }
  mode_t mode = old.st_mode & 0777;
  if (asked == FileReplacement::Permissions::OwnerOnly) mode &= 0600;
  if (now.st_gid != old.st_gid) mode &= ~static_cast<mode_t>(070);
  const mode_t has = now.st_mode & 0777;
  if (has == mode || ::fchmod(fd, mode) == 0) return 0;
  return (has & ~mode) == 0 ? 0 : errno;
}

}  // namespace

FileReplacement::~FileReplacement() {
  handle_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Failure FileReplacement::Fail(const std::string& path, int error) {
  return Fail(path, Failure(file_api::WindowsCodeOf(error, target_), SystemReason(error)));
}

Failure FileReplacement::Fail(const std::string& path, const Failure& failure) {
  handle_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  return {failure.code, path + ": " + failure.reason};
}

bool FileReplacement::HeldOpen(const std::string&) { return false; }

Failure FileReplacement::Begin(const std::string& target, Permissions permissions) {
  permissions_ = permissions;
  if (const int refused = ResolveLinks(target, target_)) return Fail(target, refused);
  if (ReadOnly(target_)) return Fail(target_, EACCES);
  RemoveLeftovers(target_);
  // The mode is asked of open() itself rather than set afterwards, so that the umask and
  // a default ACL of the folder apply as they do to any new file.
  const mode_t mode = permissions == Permissions::OwnerOnly ? 0600 : 0666;
  // A unique name: a temporary left by a copy that was killed, or anything else that
  // happens to stand beside the target, never stands in the way (O_EXCL).
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryName(target_, RandomSuffix());
    file_api::FileHandle fd(OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (!fd) {
      if (errno != EEXIST) return Fail(FolderOf(target_), errno);
      continue;
    }
    // Held from here on. Another save's sweep may have taken the new file for a leftover
    // before the lock was ours: then it is gone or going, and the next name is tried. On
    // a file system that keeps no locks, no sweep removes it either.
    struct stat opened {};
    struct stat named {};
    const int descriptor = static_cast<int>(fd.get());
    if (LockWhole(descriptor, F_WRLCK) == EAGAIN || ::fstat(descriptor, &opened) != 0 ||
        ::lstat(candidate.c_str(), &named) != 0 || !SameFile(opened, named))
      continue;
    handle_ = std::move(fd);
    temporary_ = std::move(candidate);
    return {};
  }
  return Fail(FolderOf(target_), EEXIST);
}

Failure FileReplacement::Write(std::string_view bytes) {
  if (!handle_) return Fail(target_, EBADF);
  if (const Failure failure = file_api::Write(handle_.get(), bytes.data(), bytes.size()))
    return Fail(target_, failure);
  return {};
}

Failure FileReplacement::Commit() {
  if (temporary_.empty()) return Fail(target_, EBADF);
  const int descriptor = static_cast<int>(handle_.get());
  if (const int error = KeepWhatTheOwnerGave(descriptor, target_, permissions_))
    return Fail(target_, error);
  if (::fsync(descriptor) != 0) return Fail(target_, errno);
  // The close is checked (a network file system may tell of a failed write only then),
  // while a second descriptor of the same open file keeps its lock until the rename.
  const file_api::FileHandle held(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
  if (!held) return Fail(target_, errno);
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
  if (::fsync(static_cast<int>(dir.get())) != 0 && errno != EINVAL) return Fail(folder, errno);
  return {};
}

void FileReplacement::RemoveLeftovers(const std::string& target) {
  std::string resolved;
  if (ResolveLinks(target, resolved) != 0) return;
  const std::string sample = TemporaryName(resolved, "XXXXXX");
  const std::size_t slash = sample.rfind('/');
  const std::string pattern = sample.substr(slash == std::string::npos ? 0 : slash + 1);
  DIR* entries = ::opendir(FolderOf(sample).c_str());
  if (!entries) return;
  const int folder = ::dirfd(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (!TemporaryOf(name, pattern)) continue;
    // Only a regular file of our own user's, opened without following a link or waiting
    // on a FIFO, and only while its lock is ours and the name still names it.
    const file_api::FileHandle left(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!left) continue;
    const int descriptor = static_cast<int>(left.get());
    struct stat opened {};
    struct stat named {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || LockWhole(descriptor, F_RDLCK) != 0 ||
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(opened, named))
      continue;
    ::unlinkat(folder, name.c_str(), 0);
  }
  ::closedir(entries);
}
