// Win32 body of pdf_files: only Win32-specific code here.

#include <filesystem>
#include <random>
#include <system_error>

#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace pdf_files {

namespace {

constexpr const wchar_t kFolderPrefix[] = L"zorbal-pdf-";
// Held open without sharing while the export runs, made once the folder is: a folder
// whose held file can be deleted is nobody's any more.
constexpr const wchar_t kHeld[] = L"\\held";

// Releases a handle on every path.
struct ClosedAtEnd {
  HANDLE handle;
  ~ClosedAtEnd() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

std::string Reason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L'.' || reason.back() == L' '))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(code) : Narrow(reason);
}

std::wstring TemporaryBase() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(base, length);
}

}  // namespace

BrowserUser BrowserUserFor() { return {}; }

std::string MakePrivateFolder(const BrowserUser&, std::intptr_t& hold) {
  const std::wstring base = TemporaryBase();
  if (base.empty())
    throw EPdfError(pdf_messages::NoTemporaryFolder("%TEMP%", Reason(GetLastError())));
  // The folder inherits the user's temporary folder's rights, which are the user's own.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = base + kFolderPrefix + std::to_wstring(random());
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      const HANDLE held = CreateFileW((folder + kHeld).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      const DWORD error = GetLastError();
      if (held == INVALID_HANDLE_VALUE || !CreateDirectoryW((folder + L"\\tmp").c_str(), nullptr)) {
        const DWORD failure = held == INVALID_HANDLE_VALUE ? error : GetLastError();
        RemoveFolder(Narrow(folder), reinterpret_cast<std::intptr_t>(held));
        throw EPdfError(pdf_messages::NoTemporaryFolder(Narrow(base), Reason(failure)));
      }
      hold = reinterpret_cast<std::intptr_t>(held);
      return Narrow(folder);
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw EPdfError(pdf_messages::NoTemporaryFolder(Narrow(base), Reason(GetLastError())));
  }
  throw EPdfError(pdf_messages::NoTemporaryFolder(Narrow(base), Reason(ERROR_ALREADY_EXISTS)));
}

void RemoveFolder(const std::string& path, std::intptr_t hold) {
  const HANDLE held = reinterpret_cast<HANDLE>(hold);
  if (held != INVALID_HANDLE_VALUE && held != nullptr) CloseHandle(held);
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
    if (DeleteFileW((folder + kHeld).c_str())) RemoveFolder(Narrow(folder), -1);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

int WriteNew(const std::string& path, const std::string& bytes, const BrowserUser&) {
  const ClosedAtEnd file{CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  DWORD written = 0;
  if (!WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return static_cast<int>(GetLastError());
  return written == bytes.size() ? 0 : ERROR_DISK_FULL;
}

Left ReadLeft(const std::string& path, std::size_t limit) {
  Left left;
  // Not through a link or junction; a pipe or device is no file of the browser's.
  const ClosedAtEnd file{CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    left.kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                    ? Left::Kind::Missing
                    : Left::Kind::NotAFile;
    return left;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file.handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      info.nNumberOfLinks != 1) {
    left.kind = Left::Kind::NotAFile;
    return left;
  }
  left.kind = Left::Kind::File;
  // A failure part-way leaves what came before it: the caller reads what it can.
  (void)file_api::ReadToEnd(reinterpret_cast<file_api::NativeHandle>(file.handle), limit,
                            left.bytes);
  if (left.bytes.size() > limit) left.bytes.resize(limit);
  return left;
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
