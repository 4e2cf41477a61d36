// POSIX body of file_api: only code for POSIX systems here. It gives the
// Windows semantics the program was written for: share modes as
// open-file-description locks, and errno turned into Windows error codes.

#include "platform/rtl/FileApi_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/SystemReason.h"

namespace file_api {

namespace {

struct ErrnoCode {
  int error;
  int code;
};

// The one table from errno to the Windows code of the same failure. ENOENT
// is 2 here; Open makes it 3 when it is the folder that is missing, as Windows
// does. A lock conflict is not an errno matter: Open reports it as 32 itself.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, 2},          // ERROR_FILE_NOT_FOUND
    {ENOTDIR, 3},         // ERROR_PATH_NOT_FOUND: a part of the path is not a folder
    {EMFILE, 4},          // ERROR_TOO_MANY_OPEN_FILES
    {ENFILE, 4},
    {EACCES, 5},          // ERROR_ACCESS_DENIED
    {EPERM, 5},
    {EROFS, 5},
    {EISDIR, 5},
    {ETXTBSY, 32},        // ERROR_SHARING_VIOLATION: a running program's image
    {EBADF, 6},           // ERROR_INVALID_HANDLE
    {ENOMEM, 8},          // ERROR_NOT_ENOUGH_MEMORY
    {EEXIST, 80},         // ERROR_FILE_EXISTS
    {EINVAL, 87},         // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},        // ERROR_DISK_FULL
    {EDQUOT, 112},
    {EBUSY, 170},         // ERROR_BUSY
    {ENAMETOOLONG, 206},  // ERROR_FILENAME_EXCED_RANGE
    {EFBIG, 223},         // ERROR_FILE_TOO_LARGE
    {EIO, 1117},          // ERROR_IO_DEVICE
    {ENXIO, 21},          // ERROR_NOT_READY: a device without a medium or a reader
    {ENODEV, 21},
    {ELOOP, 1921},        // ERROR_CANT_RESOLVE_FILENAME: too many symbolic links
};

int CodeFromErrno(int error) {
  const auto* found = std::find_if(std::begin(kErrnoCodes), std::end(kErrnoCodes),
                                   [error](const ErrnoCode& entry) { return entry.error == error; });
  return found != std::end(kErrnoCodes) ? found->code : kErrorGenFailure;
}

// Windows tells a missing file (2) from a missing folder (3); ENOENT does not. A folder
// removed while it is still someone's current folder can be looked at, but has no link
// left: it is missing all the same, as is the current folder itself once removed (the
// program's working folder deleted while it runs).
int MissingCode(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink == 0)
    return 3;
  return 2;
}

// A FIFO or a socket is no file to write a page into or to read one from: it would wait
// for a partner that never comes, or never end.
bool IsPipeOrSocket(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

// The failure `error` (an errno value) as the program reports it: its Windows code and
// strerror's words.
Failure FailureOf(int error) { return {CodeFromErrno(error), SystemReason(error)}; }

int OpenErrorCode(const std::string& path, int error) {
  if (error == ENOENT) return MissingCode(path);
  // ENXIO is how a FIFO that nobody reads refuses a non-blocking writer, and how a socket
  // refuses any open; a look at the name (which cannot block) tells them from a device.
  struct stat info {};
  if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && IsPipeOrSocket(info.st_mode)) {
    return kErrorCantAccessFile;
  }
  return CodeFromErrno(error);
}

// FILE_SHARE_READ for one open file description: readers share, a writer is alone.
Failure Lock(int fd, Access access) {
  const int error = LockWhole(fd, access == Access::Read ? F_RDLCK : F_WRLCK);
  if (error == 0) return {};
  if (error == EAGAIN) return {kErrorSharingViolation, SystemReason(error)};
  return FailureOf(error);
}

}  // namespace

int LockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // l_start and l_len 0: the whole file, to its end
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
  return errno == EACCES ? EAGAIN : errno;
}

int WindowsCodeOf(int error, const std::string& path) {
  return error == ENOENT ? MissingCode(path) : CodeFromErrno(error);
}

int OpenRetrying(const char* path, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

Failure Open(const std::string& path, Access access, NativeHandle& handle) {
  // Windows knows no empty name; ENOENT would make it "File not found".
  if (path.empty()) return {3, SystemReason(ENOENT)};
  // No O_TRUNC: the file is truncated only once the lock is ours, so an open
  // that fails with a sharing violation leaves the other holder's file intact.
  // O_NONBLOCK: a FIFO opens at once instead of waiting for its other end, and is
  // then refused by its type; a device gets its blocking mode back below.
  const int flags = (access == Access::Read ? O_RDONLY : O_WRONLY | O_CREAT) | O_NONBLOCK;
  const int fd = OpenRetrying(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int error = errno;
    return {OpenErrorCode(path, error), SystemReason(error)};
  }

  Failure failure;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    failure = FailureOf(errno);
  } else if (S_ISDIR(info.st_mode)) {
    failure = {5, SystemReason(EISDIR)};  // CreateFile refuses a folder with access denied
  } else if (IsPipeOrSocket(info.st_mode)) {
    failure = {kErrorCantAccessFile, SystemReason(ENXIO)};
  } else if (S_ISREG(info.st_mode)) {
    // Share modes and truncation are for files; devices such as /dev/full are
    // opened as they are.
    failure = Lock(fd, access);
    if (!failure && access == Access::Write && info.st_size != 0 && ::ftruncate(fd, 0) != 0) {
      failure = FailureOf(errno);
    }
  } else {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      failure = FailureOf(errno);
    }
  }
  if (failure) {
    ::close(fd);
    return failure;
  }
  handle = fd;
  return {};
}

Failure Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  ssize_t got;
  do {
    got = ::read(static_cast<int>(handle), buffer, std::min<std::size_t>(size, SSIZE_MAX));
  } while (got < 0 && errno == EINTR);
  if (got < 0) return FailureOf(errno);
  done = static_cast<std::size_t>(got);
  return {};
}

Failure Write(NativeHandle handle, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(static_cast<int>(handle), data, std::min<std::size_t>(size, SSIZE_MAX));
    if (put < 0) {
      if (errno == EINTR) continue;
      return FailureOf(errno);
    }
    // No progress and no reason given: the medium is full.
    if (put == 0) return FailureOf(ENOSPC);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return {};
}

Failure CutTo(NativeHandle handle, std::uint64_t size) {
  const int fd = static_cast<int>(handle);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return FailureOf(errno);
  if (static_cast<std::uint64_t>(status.st_size) > size &&
      ::ftruncate(fd, static_cast<off_t>(size)) != 0)
    return FailureOf(errno);
  if (::lseek(fd, 0, SEEK_END) < 0) return FailureOf(errno);
  return {};
}

Failure Close(NativeHandle handle) {
  // Linux releases the descriptor even when close reports an error, so no retry.
  if (::close(static_cast<int>(handle)) != 0 && errno != EINTR) return FailureOf(errno);
  return {};
}

}  // namespace file_api
