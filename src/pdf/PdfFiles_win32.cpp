// Win32 body of pdf_files: only Win32-specific code here.

#include <filesystem>
#include <random>
#include <system_error>

#include "pdf/PdfFiles.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/Utf16.h"
#include "platform/win32/Windows.h"

namespace pdf_files {

namespace {

// Releases a handle on every path.
struct ClosedAtEnd {
  HANDLE handle;
  ~ClosedAtEnd() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

std::string MakePrivateFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) RaiseInOutError(static_cast<int>(GetLastError()));
  // The folder inherits the user's temporary folder's rights, which are the user's own.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(base) + L"zorbal-pdf-" + std::to_wstring(random());
    if (CreateDirectoryW(folder.c_str(), nullptr)) return Narrow(folder);
    if (GetLastError() != ERROR_ALREADY_EXISTS) RaiseInOutError(static_cast<int>(GetLastError()));
  }
  RaiseInOutError(ERROR_ALREADY_EXISTS);
}

void RemoveAll(const std::string& path) {
  const std::u8string text(path.begin(), path.end());
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(text), error);
}

int WriteNew(const std::string& path, const std::string& bytes) {
  const ClosedAtEnd file{CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  DWORD written = 0;
  if (!WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return static_cast<int>(GetLastError());
  return written == bytes.size() ? 0 : ERROR_DISK_FULL;
}

Head ReadHead(const std::string& path, std::size_t count) {
  Head head;
  const ClosedAtEnd file{CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) return head;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.handle, &size)) return head;
  head.size = size.QuadPart;
  head.bytes.resize(count);
  DWORD got = 0;
  if (!ReadFile(file.handle, head.bytes.data(), static_cast<DWORD>(count), &got, nullptr)) got = 0;
  head.bytes.resize(got);
  return head;
}

// A Windows browser keeps everything in its profile.
std::vector<std::string> BrowserEnvironment(const std::string&) { return {}; }

bool RunningAsRoot() { return false; }

}  // namespace pdf_files
