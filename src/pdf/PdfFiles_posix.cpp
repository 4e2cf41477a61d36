// POSIX body of pdf_files: only code for POSIX systems here.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileApi_posix.h"
#include "platform/rtl/SystemReason.h"

namespace pdf_files {

namespace {

constexpr const char kFolderPrefix[] = "zorbal-pdf-";
// Made once the folder is held: a folder without it is still being made.
constexpr const char kHeld[] = "held";
// The browser's own folder inside the private one.
constexpr const char kOwn[] = "browser";

// The browser's ids as root: a thousand of them from 2,000,000,000, in the span that no
// distribution hands out (above systemd's container ids, which end at 1,879,048,191, and
// below 2^31, which some tools take as negative), far from systemd's dynamic users
// (61184-65519) and from nobody. Each is taken only when no account names it and no
// process runs under it, and only while its lock in root's own folder is held.
constexpr uid_t kFirstBrowserId = 2000000000;
constexpr int kBrowserIds = 1000;
constexpr const char kIdLocks[] = "/run/zorbal-pdf";

// The folders where a browser leaves files of its own outside its profile, whatever its
// TMPDIR says: the shared memory of its processes, above all.
constexpr const char* kSharedFolders[] = {"/tmp", "/var/tmp", "/dev/shm"};

bool IsBrowserId(uid_t id) { return id >= kFirstBrowserId && id < kFirstBrowserId + kBrowserIds; }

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
    sizeof "/zorbal-pdf-XXXXXX/browser/tmp/org.chromium.Chromium.XXXXXX/SingletonSocket" - 1;

// Root keeps its folder only where nobody else can move it: in a folder of root's own
// that others may not write to, or may only as /tmp lets them (sticky: each their own
// entries). Another user's TMPDIR is passed over for /tmp.
bool OthersCanMoveEntries(const struct stat& folder) {
  return folder.st_uid != 0 ||
         ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0);
}

std::filesystem::path FolderBase() {
  const std::filesystem::path base = TemporaryBase();
  struct stat info {};
  const bool usable = ::stat(base.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  if (usable && base.string().size() + kSocketTail > kSocketRoom) return "/tmp";
  if (usable && ::geteuid() == 0 && OthersCanMoveEntries(info)) return "/tmp";
  return base;
}

int OpenFolderAt(int folder, const char* name) {
  int opened = -1;
  while ((opened = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) < 0 &&
         errno == EINTR) {
  }
  return opened;
}

// Removes what the folder `folder` holds (only the entries of `owner` when it is not -1),
// folders with everything in them, without following a link. Async-signal-safe: it runs
// in a child between fork and _exit, with no allocation, reading the folder by getdents64.
void RemoveInside(int folder, long long owner, int depth) {
  if (depth > 64) return;
  alignas(8) char entries[4096];
  // Removing while reading may skip entries: read again from the start until nothing is
  // removed.
  for (int pass = 0; pass < 100; ++pass) {
    bool removed = false;
    ::lseek(folder, 0, SEEK_SET);
    for (;;) {
      const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        struct stat info {};
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (owner >= 0 && info.st_uid != static_cast<uid_t>(owner)) continue;
        if (S_ISDIR(info.st_mode)) {
          const int inner = OpenFolderAt(folder, name);
          if (inner >= 0) {
            RemoveInside(inner, -1, depth + 1);
            ::close(inner);
          }
          removed = ::unlinkat(folder, name, AT_REMOVEDIR) == 0 || removed;
        } else {
          removed = ::unlinkat(folder, name, 0) == 0 || removed;
        }
      }
    }
    if (!removed) return;
  }
}

// Runs as the browser's user, in a child: ends every process left under that id (one that
// left the browser's process group included), then removes what is inside the browser's own
// folder (`own`, a descriptor; -1 for none), and that user's files in the shared temporary
// folders. Whatever that user may have planted there, links included, can only lead the
// child to that user's own files. Waited for.
void RemoveAsBrowser(long long user, long long group, int own) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(static_cast<gid_t>(group), static_cast<gid_t>(group),
                    static_cast<gid_t>(group)) != 0 ||
        ::setresuid(static_cast<uid_t>(user), static_cast<uid_t>(user), static_cast<uid_t>(user)) !=
            0)
      ::_exit(1);
    // As this id, -1 is every process of this id but the child itself, and nothing else.
    ::kill(-1, SIGKILL);
    if (own >= 0) RemoveInside(own, -1, 0);
    for (const char* shared : kSharedFolders) {
      const int folder = ::open(shared, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder < 0) continue;
      RemoveInside(folder, user, 0);
      ::close(folder);
    }
    ::_exit(0);
  }
  if (child < 0) return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Whether any process runs with `id` as one of its user or group ids.
bool AnyProcessOf(uid_t id) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Uid:", 0) != 0 && line.rfind("Gid:", 0) != 0) continue;
      std::istringstream ids(line.substr(4));
      for (unsigned long long one = 0; ids >> one;)
        if (one == id) return true;
    }
  }
  return false;
}

bool AnyAccountOf(uid_t id) {
  // The _r forms: the caller may have threads of its own.
  struct passwd user {};
  struct passwd* foundUser = nullptr;
  struct group group {};
  struct group* foundGroup = nullptr;
  char buffer[16384];
  if (::getpwuid_r(id, &user, buffer, sizeof buffer, &foundUser) != 0 || foundUser) return true;
  if (::getgrgid_r(static_cast<gid_t>(id), &group, buffer, sizeof buffer, &foundGroup) != 0 ||
      foundGroup)
    return true;
  return false;
}

// Root's folder of the ids' locks: made by root in /run, which only root may write to,
// and taken only as root's own folder that nobody else may write to.
bool IdLockFolder() {
  if (::mkdir(kIdLocks, 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return ::lstat(kIdLocks, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == 0 &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Held: an exclusive lock on the folder itself, gone with the process however it ends.
bool Hold(int folder, bool wait) { return ::flock(folder, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0; }

}  // namespace

BrowserUser::BrowserUser() {
  if (::geteuid() != 0) return;
  if (IdLockFolder()) {
    for (int offset = 0; offset < kBrowserIds; ++offset) {
      const uid_t id = kFirstBrowserId + static_cast<uid_t>(offset);
      const std::string path = std::string(kIdLocks) + "/" + std::to_string(id);
      const int lock = file_api::OpenRetrying(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
      if (lock < 0) continue;
      if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || AnyAccountOf(id) || AnyProcessOf(id)) {
        ::close(lock);
        continue;
      }
      user_ = group_ = id;
      lock_ = lock;
      // What a run of the same id that was killed may have left in the shared folders.
      RemoveAsBrowser(user_, group_, -1);
      return;
    }
  }
  throw EPdfError(pdf_messages::NoBrowserUser());
}

BrowserUser::~BrowserUser() {
  if (lock_ >= 0) ::close(lock_);
}

struct BrowserFolder::Parts {
  int base = -1;    // the temporary folder that holds ours
  int folder = -1;  // ours, held
  int own = -1;     // the browser's
  std::string name;
};

BrowserFolder::BrowserFolder(const BrowserUser& browser)
    : browser_(browser), parts_(std::make_unique<Parts>()) {
  const std::filesystem::path base = FolderBase();
  // mkdtemp: a new folder of mode 0700, never one that someone else made first. The
  // browser's user may pass through it to its own folder, and do nothing else there.
  std::string pattern = (base / (std::string(kFolderPrefix) + "XXXXXX")).string();
  const auto fail = [&](int error) {
    throw EPdfError(pdf_messages::NoTemporaryFolder(base.string(), SystemReason(error)));
  };
  if (!::mkdtemp(pattern.data())) fail(errno);
  parts_->name = std::filesystem::path(pattern).filename().string();
  parts_->base = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  parts_->folder = parts_->base < 0 ? -1 : OpenFolderAt(parts_->base, parts_->name.c_str());
  const bool made = parts_->folder >= 0 && Hold(parts_->folder, true) &&
                    file_api::FileHandle(::openat(parts_->folder, kHeld,
                                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) &&
                    ::fchmod(parts_->folder, browser.User() >= 0 ? 0711 : 0700) == 0 &&
                    ::mkdirat(parts_->folder, kOwn, 0700) == 0 &&
                    (parts_->own = OpenFolderAt(parts_->folder, kOwn)) >= 0 &&
                    ::mkdirat(parts_->own, "tmp", 0700) == 0;
  // Handed over last, from the inside out: until then the folders are root's alone.
  const bool handed =
      made && (browser.User() < 0 ||
               (::fchownat(parts_->own, "tmp", static_cast<uid_t>(browser.User()),
                           static_cast<gid_t>(browser.Group()), AT_SYMLINK_NOFOLLOW) == 0 &&
                ::fchown(parts_->own, static_cast<uid_t>(browser.User()),
                         static_cast<gid_t>(browser.Group())) == 0));
  if (!handed) {
    const int error = errno;
    Remove();
    fail(error);
  }
  own_ = pattern + "/" + kOwn;
}

BrowserFolder::~BrowserFolder() { Remove(); }

void BrowserFolder::Remove() {
  if (!parts_) return;
  if (parts_->own >= 0) {
    if (browser_.User() >= 0) {
      RemoveAsBrowser(browser_.User(), browser_.Group(), parts_->own);
    } else {
      RemoveInside(parts_->own, -1, 0);
    }
    ::close(parts_->own);
  }
  if (parts_->folder >= 0) {
    ::unlinkat(parts_->folder, kOwn, AT_REMOVEDIR);
    ::unlinkat(parts_->folder, kHeld, 0);
  }
  if (parts_->base >= 0) {
    ::unlinkat(parts_->base, parts_->name.c_str(), AT_REMOVEDIR);
    ::close(parts_->base);
  }
  if (parts_->folder >= 0) ::close(parts_->folder);
  parts_.reset();
}

std::string BrowserFolder::Profile() const { return own_ + "/profile"; }

std::vector<std::string> BrowserFolder::Environment() const {
  // Even with a profile of its own, Chromium keeps its crash reports and the desktop
  // settings cache in the user's XDG folders, and its own temporary folders in TMPDIR.
  // The browser's own id has no home of its own to use.
  std::vector<std::string> variables = {"XDG_CONFIG_HOME=" + own_ + "/config",
                                        "XDG_CACHE_HOME=" + own_ + "/cache",
                                        "TMPDIR=" + own_ + "/tmp"};
  if (browser_.User() >= 0) variables.push_back("HOME=" + own_ + "/home");
  return variables;
}

void RemoveLeftFolders() {
  const std::filesystem::path base = FolderBase();
  const int baseFolder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFolder < 0) return;
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) == 0) names.push_back(name);
  }
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(baseFolder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
      continue;
    const int folder = OpenFolderAt(baseFolder, name.c_str());
    if (folder < 0) continue;
    struct stat held {};
    struct stat own {};
    if (::fstatat(folder, kHeld, &held, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(held.st_mode) &&
        Hold(folder, false)) {
      const int ownFolder = OpenFolderAt(folder, kOwn);
      if (ownFolder >= 0 && ::fstat(ownFolder, &own) == 0) {
        if (::geteuid() == 0 && IsBrowserId(own.st_uid)) {
          RemoveAsBrowser(own.st_uid, own.st_gid, ownFolder);
        } else if (own.st_uid == ::geteuid()) {
          RemoveInside(ownFolder, -1, 0);
        }
      }
      if (ownFolder >= 0) ::close(ownFolder);
      ::unlinkat(folder, kOwn, AT_REMOVEDIR);
      ::unlinkat(folder, kHeld, 0);
      ::unlinkat(baseFolder, name.c_str(), AT_REMOVEDIR);
    }
    ::close(folder);
  }
  ::close(baseFolder);
}

}  // namespace pdf_files
