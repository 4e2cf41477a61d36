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
// Held open without sharing while the export runs, made once the folder is: a folder
// whose held file can be deleted is nobody's any more.
constexpr const wchar_t kHeld[] = L"\\held";

// A kernel32 handle as the file calls hold it, closed when it goes.
file_api::FileHandle Held(HANDLE handle) {
  return file_api::FileHandle(reinterpret_cast<file_api::NativeHandle>(handle));
}
HANDLE Native(const file_api::FileHandle& file) { return reinterpret_cast<HANDLE>(file.get()); }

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

BrowserUser BrowserUserFor() { return {}; }

std::string MakePrivateFolder(const BrowserUser&, file_api::FileHandle& hold) {
  const std::wstring base = TemporaryBase();
  if (base.empty()) NoPrivateFolder(base, GetLastError());
  // The folder inherits the user's temporary folder's rights, which are the user's own.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = base + kFolderPrefix + std::to_wstring(random());
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      file_api::FileHandle held =
          Held(CreateFileW((folder + kHeld).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
      const DWORD error = GetLastError();
      if (!held || !CreateDirectoryW((folder + L"\\tmp").c_str(), nullptr)) {
        const DWORD failure = !held ? error : GetLastError();
        RemoveFolder(Narrow(folder), std::move(held));
        NoPrivateFolder(base, failure);
      }
      hold = std::move(held);
      return Narrow(folder);
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) NoPrivateFolder(base, GetLastError());
  }
  NoPrivateFolder(base, ERROR_ALREADY_EXISTS);
}

void RemoveFolder(const std::string& path, file_api::FileHandle hold) {
  // Let go first: the held file cannot be deleted while it is open.
  hold.reset();
  const std::u8string text(path.begin(), path.end());
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(text), error);
}

void RemoveLeftFolders(const BrowserUser&) {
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
    if (DeleteFileW((folder + kHeld).c_str())) RemoveFolder(Narrow(folder), {});
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

int WriteNew(const std::string& path, const std::string& bytes, const BrowserUser&) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const int code = file_api::Open(path, file_api::Access::Write, handle)) return code;
  const file_api::FileHandle file(handle);
  return file_api::Write(file.get(), bytes.data(), bytes.size());
}

file_api::FileHandle OpenLeft(const std::string& path, LeftKind& kind) {
  // Not through a link or junction; a pipe or device is no file of the browser's.
  file_api::FileHandle file =
      Held(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LeftKind::Missing
                                                                          : LeftKind::NotAFile;
    return file;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(Native(file)) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(Native(file), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      info.nNumberOfLinks != 1) {
    kind = LeftKind::NotAFile;
    return {};
  }
  kind = LeftKind::File;
  return file;
}

bool DiskFull(const std::string& folder) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(Widen(folder).c_str(), &available, nullptr, nullptr)) return false;
  return available.QuadPart < 1024 * 1024;
}

// A Windows browser keeps everything in its profile, and its own temporary files in
// the folder TMP and TEMP name.
std::vector<std::string> BrowserEnvironment(const std::string& folder, const BrowserUser&) {
  return {"TMP=" + folder + "\\tmp", "TEMP=" + folder + "\\tmp"};
}

}  // namespace pdf_files
