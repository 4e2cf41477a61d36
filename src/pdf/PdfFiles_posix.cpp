// POSIX body of pdf_files: only code for POSIX systems here.

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "platform/rtl/FileApi.h"

namespace pdf_files {

namespace {

constexpr const char kFolderPrefix[] = "zorbal-pdf-";
// Made once the folder is held: a folder without it is still being made.
constexpr const char kHeld[] = "/held";

// TMPDIR as it is, so that one that cannot be used is named as such rather than quietly
// replaced.
std::filesystem::path TemporaryBase() {
  const char* named = std::getenv("TMPDIR");
  return named && *named ? std::filesystem::path(named) : std::filesystem::path("/tmp");
}

// Chromium keeps a socket in a folder of its own in its temporary folder
// ("<tmp>/org.chromium.Chromium.XXXXXX/SingletonSocket"), and a socket's path has room for
// 107 bytes: below a long TMPDIR it would not fit, and the browser aborts. The private
// folder is then made in /tmp.
constexpr std::size_t kSocketRoom = 107;
constexpr std::size_t kSocketTail =
    sizeof "/zorbal-pdf-XXXXXX/tmp/org.chromium.Chromium.XXXXXX/SingletonSocket" - 1;

std::filesystem::path FolderBase() {
  const std::filesystem::path base = TemporaryBase();
  struct stat info {};
  const bool usable = ::stat(base.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return usable && base.string().size() + kSocketTail > kSocketRoom ? std::filesystem::path("/tmp")
                                                                    : base;
}

bool HandOver(const std::string& path, const BrowserUser& browser) {
  return browser.user < 0 || ::lchown(path.c_str(), static_cast<uid_t>(browser.user),
                                      static_cast<gid_t>(browser.group)) == 0;
}

// Held: an exclusive lock on the folder itself, gone with the process however it ends.
// No handle when the folder cannot be opened or is held already.
file_api::FileHandle Hold(const std::string& folder, bool wait) {
  file_api::FileHandle held(
      file_api::OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  if (held && ::flock(static_cast<int>(held.get()), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
    held.reset();
  return held;
}

}  // namespace

BrowserUser BrowserUserFor() {
  BrowserUser browser;
  if (::geteuid() != 0) return browser;
  // getpwnam_r: the caller may have threads of its own.
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwnam_r("nobody", &entry, buffer, sizeof buffer, &found) != 0 || !found ||
      found->pw_uid == 0) {
    browser.missing = true;
    return browser;
  }
  browser.user = found->pw_uid;
  browser.group = found->pw_gid;
  return browser;
}

std::string MakePrivateFolder(const BrowserUser& browser, file_api::FileHandle& hold) {
  const std::filesystem::path base = FolderBase();
  // mkdtemp: a new folder of mode 0700, never one that someone else made first.
  std::string pattern = (base / (std::string(kFolderPrefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw EPdfError(pdf_messages::NoTemporaryFolder(base.string(), strerror(errno)));
  file_api::FileHandle held = Hold(pattern, true);
  const std::string own = pattern + "/tmp";
  // The marker is only made, never written: its handle goes at once.
  const bool marked = held && file_api::FileHandle(file_api::OpenRetrying(
                                  (pattern + kHeld).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
  if (!marked || ::mkdir(own.c_str(), 0700) != 0 || !HandOver(own, browser) ||
      !HandOver(pattern, browser)) {
    const int error = errno;
    RemoveFolder(pattern, std::move(held));
    throw EPdfError(pdf_messages::NoTemporaryFolder(base.string(), strerror(error)));
  }
  hold = std::move(held);
  return pattern;
}

void RemoveFolder(const std::string& path, file_api::FileHandle hold) {
  // A folder the browser's user owned is taken back first: nothing of that user's can
  // then enter it and swap a folder inside for a link while root removes what is there.
  if (::geteuid() == 0 && ::lchown(path.c_str(), 0, 0) == 0) ::chmod(path.c_str(), 0700);
  std::error_code error;
  std::filesystem::remove_all(path, error);
  hold.reset();
}

void RemoveLeftFolders(const BrowserUser& browser) {
  const std::filesystem::path base = FolderBase();
  std::error_code error;
  std::filesystem::directory_iterator entries(base, error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    const std::string path = entry.path().string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const bool ours = info.st_uid == ::geteuid() ||
                      (browser.user >= 0 && info.st_uid == static_cast<uid_t>(browser.user));
    struct stat marker {};
    if (!ours || ::lstat((path + kHeld).c_str(), &marker) != 0 || !S_ISREG(marker.st_mode))
      continue;
    file_api::FileHandle held = Hold(path, false);
    if (held) RemoveFolder(path, std::move(held));
  }
}

int WriteNew(const std::string& path, const std::string& bytes, const BrowserUser& browser) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const int code = file_api::Open(path, file_api::Access::Write, handle)) return code;
  file_api::FileHandle file(handle);
  if (const int code = file_api::Write(file.get(), bytes.data(), bytes.size())) return code;
  // What the close says counts too: a file system may tell of a failed write only then.
  if (const int code = file_api::Close(file.release())) return code;
  return HandOver(path, browser) ? 0 : file_api::WindowsCodeOf(errno);
}

file_api::FileHandle OpenLeft(const std::string& path, LeftKind& kind) {
  file_api::FileHandle file(
      file_api::OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!file) {
    kind = errno == ENOENT ? LeftKind::Missing : LeftKind::NotAFile;
    return file;
  }
  struct stat info {};
  // One name only: a hard link to a file of someone else's is not the browser's output.
  if (::fstat(static_cast<int>(file.get()), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_nlink != 1) {
    kind = LeftKind::NotAFile;
    return {};
  }
  kind = LeftKind::File;
  return file;
}

bool DiskFull(const std::string& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return false;
  return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < 1024 * 1024;
}

// Even with a profile of its own, Chromium keeps its crash reports and the desktop
// settings cache in the user's XDG folders, and its own temporary folders in TMPDIR.
// The system's unprivileged user has no home of its own to use.
std::vector<std::string> BrowserEnvironment(const std::string& folder, const BrowserUser& browser) {
  std::vector<std::string> variables = {"XDG_CONFIG_HOME=" + folder + "/config",
                                        "XDG_CACHE_HOME=" + folder + "/cache",
                                        "TMPDIR=" + folder + "/tmp"};
  if (browser.user >= 0) variables.push_back("HOME=" + folder + "/home");
  return variables;
}

}  // namespace pdf_files
