// Win32 body of pdf_files: only Win32-specific code here.

#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/SystemReason.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace pdf_files {

namespace {

constexpr const wchar_t kFolderPrefix[] = L"zorbal-pdf-";
// Made once the folder is, and held while the export runs.
constexpr const wchar_t kHeld[] = L"\\held";

// A kernel32 handle as the file calls hold it, closed when it goes.
file_api::FileHandle Held(HANDLE handle) {
  return file_api::FileHandle(reinterpret_cast<file_api::NativeHandle>(handle));
}

std::wstring TemporaryBase() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(base, length);
}

// The private folder cannot be made in the temporary folder `base` (empty when the
// system named none), for the reason `error`.
[[noreturn]] void NoPrivateFolder(const std::wstring& base, DWORD error) {
  throw EPdfError(pdf_messages::NoTemporaryFolder(base.empty() ? "%TEMP%" : Narrow(base),
                                                  SystemReason(static_cast<int>(error))));
}

}  // namespace

BrowserUser::BrowserUser() = default;
BrowserUser::~BrowserUser() = default;

struct BrowserFolder::Parts {
  std::wstring folder;
  // Open without sharing while the export runs: a folder whose held file can be deleted is
  // nobody's any more.
  file_api::FileHandle held;
};

BrowserFolder::BrowserFolder(const BrowserUser& browser)
    : browser_(browser), parts_(std::make_unique<Parts>()) {
  const std::wstring base = TemporaryBase();
  if (base.empty()) NoPrivateFolder(base, GetLastError());
  // The folder inherits the user's temporary folder's rights, which are the user's own.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = base + kFolderPrefix + std::to_wstring(random());
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
      if (GetLastError() != ERROR_ALREADY_EXISTS) NoPrivateFolder(base, GetLastError());
      continue;
    }
    parts_->folder = folder;
    parts_->held = Held(CreateFileW((folder + kHeld).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = GetLastError();
    const std::wstring own = folder + L"\\browser";
    if (!parts_->held || !CreateDirectoryW(own.c_str(), nullptr) ||
        !CreateDirectoryW((own + L"\\tmp").c_str(), nullptr)) {
      const DWORD failure = !parts_->held ? error : GetLastError();
      Remove();
      NoPrivateFolder(base, failure);
    }
    own_ = Narrow(own);
    return;
  }
  NoPrivateFolder(base, ERROR_ALREADY_EXISTS);
}

BrowserFolder::~BrowserFolder() { Remove(); }

void BrowserFolder::Remove() {
  if (!parts_) return;
  // Let go first: the held file cannot be deleted while it is open.
  parts_->held.reset();
  std::error_code error;
  if (!parts_->folder.empty())
    std::filesystem::remove_all(std::filesystem::path(parts_->folder), error);
  parts_.reset();
}

std::string BrowserFolder::Profile() const { return own_ + "\\profile"; }

// A Windows browser keeps everything in its profile, and its own temporary files in
// the folder TMP and TEMP name.
std::vector<std::string> BrowserFolder::Environment() const {
  return {"TMP=" + own_ + "\\tmp", "TEMP=" + own_ + "\\tmp"};
}

void RemoveLeftFolders() {
  const std::wstring base = TemporaryBase();
  if (base.empty()) return;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((base + kFolderPrefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    const std::wstring folder = base + found.cFileName;
    // A folder still being made has no held file yet; a running export's cannot be
    // deleted.
    std::error_code error;
    if (DeleteFileW((folder + kHeld).c_str()))
      std::filesystem::remove_all(std::filesystem::path(folder), error);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace pdf_files
