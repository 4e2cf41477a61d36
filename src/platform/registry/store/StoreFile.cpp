// Only POSIX file-system code here.
#include "platform/registry/store/StoreFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

std::string Reason(const std::string& path, int error) { return path + ": " + strerror(error); }

std::string FolderOf(const std::string& file) {
  const auto slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// A signal can interrupt open before it finishes, so EINTR means try again. O_CLOEXEC keeps the
// descriptor out of programs this process starts. The mode matters only when the flags create a
// file.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept fewer bytes than it was given; the rest goes out on the next pass.
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// The path a replace must rename onto: the target of a symbolic link.
std::string ReplaceTarget(const std::string& file) {
  struct stat info {};
  // lstat looks at the link itself, where stat would describe its target. A rename onto the link's
  // own path would put a plain file in place of the link.
  if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
  char resolved[PATH_MAX];
  return ::realpath(file.c_str(), resolved) != nullptr ? std::string(resolved) : file;
}

}  // namespace

void FileDescriptorTraits::Close(int fd) const { ::close(fd); }

bool MakeStoreFolder(const std::string& folder, std::string& detail) {
  // The search starts at 1 so that a leading slash does not yield an empty first part. "/a/b"
  // makes "/a", then "/a/b" once find returns npos and substr takes the whole string.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    // EEXIST also comes back when a plain file has the name, which is why the finished path is
    // checked after the loop.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      detail = Reason(part, errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    detail = Reason(folder, errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    detail = Reason(folder, ENOTDIR);
    return false;
  }
  return true;
}

bool StoreLock::Acquire(const std::string& lockFile, std::chrono::milliseconds wait,
                        std::string& detail) {
  FileDescriptor fd(OpenRetrying(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600));
  if (!fd) {
    detail = Reason(lockFile, errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // LOCK_NB makes flock return at once instead of blocking, so the wait can be bounded by polling.
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      detail = Reason(lockFile, errno);
      return false;
    }
    // Tested after an attempt has failed, so even a wait of zero tries the lock once.
    if (std::chrono::steady_clock::now() >= deadline) {
      detail = lockFile + ": still locked by another running copy after " +
               std::to_string(wait.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The lock lasts as long as this descriptor stays open. It reaches the member only on success;
  // on the earlier returns the local object closes it.
  fd_ = std::move(fd);
  return true;
}

ReadOutcome ReadStoreFile(const std::string& file, std::string& bytes, std::string& detail) {
  const FileDescriptor fd(OpenRetrying(file.c_str(), O_RDONLY));
  if (!fd) {
    // ENOTDIR: a file stands where a folder of the path should be, so there is
    // no store file; making the folder will say what is wrong.
    if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
    detail = Reason(file, errno);
    return ReadOutcome::Failed;
  }
  std::string read;
  char buffer[16384];
  while (true) {
    const ssize_t done = ::read(fd.get(), buffer, sizeof buffer);
    if (done < 0) {
      if (errno == EINTR) continue;
      detail = Reason(file, errno);
      return ReadOutcome::Failed;
    }
    if (done == 0) break;
    read.append(buffer, static_cast<std::size_t>(done));
  }
  // Handed over only after the end of the file was reached, so a read error leaves the caller's
  // string as it was.
  bytes = std::move(read);
  return ReadOutcome::Read;
}

bool ReplaceStoreFile(const std::string& file, std::string_view bytes, std::string& detail) {
  const std::string target = ReplaceTarget(file);
  const std::string folder = FolderOf(target);
  // One temporary name is enough: only the holder of the lock writes it, and a
  // copy that died half-way leaves one that the next write simply truncates.
  const std::string temporary = target + ".tmp";
  FileDescriptor fd(
      OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600));
  if (!fd) {
    detail = Reason(temporary, errno);
    return false;
  }
  const auto fail = [&](const std::string& path) {
    // errno is read before unlink, which may overwrite it.
    detail = Reason(path, errno);
    ::unlink(temporary.c_str());
    return false;
  };
  // The mode given to open applies only to a file it creates, so fchmod also covers a leftover
  // temporary. Syncing before the rename keeps the store's name from pointing at contents that a
  // crash could still lose.
  if (::fchmod(fd.get(), 0600) != 0 || !WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
    return fail(temporary);
  }
  // release gives up ownership first, so the destructor does not close the same number again.
  // close is checked because it can report a late write error.
  if (::close(fd.release()) != 0) return fail(temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(target);
  // The rename is only durable once the folder's entry is on disk too.
  const FileDescriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  // EINVAL is let through because some file systems cannot sync a folder. A false from here comes
  // after the rename, so the new contents are already under the store's name.
  if (dir && ::fsync(dir.get()) != 0 && errno != EINVAL) {
    detail = Reason(folder, errno);
    return false;
  }
  return true;
}
