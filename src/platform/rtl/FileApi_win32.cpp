// Win32 body of file_api: only Win32-specific code here. The kernel32 calls do
// what the program needs as they are; their error codes are passed on unchanged.

#include <algorithm>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace file_api {

namespace {
HANDLE ToHandle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
int LastError() { return static_cast<int>(::GetLastError()); }
// ReadFile and WriteFile count in DWORDs; keep each call well inside one.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
}  // namespace

int Open(const std::string& path, Access access, NativeHandle& handle) {
  const std::wstring name = Widen(path);
  const HANDLE file = ::CreateFileW(name.c_str(), access == Access::Read ? GENERIC_READ : GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr,
                                    access == Access::Read ? OPEN_EXISTING : CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  handle = reinterpret_cast<NativeHandle>(file);
  return 0;
}

int Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  DWORD got = 0;
  if (!::ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(std::min(size, kMaxChunk)), &got, nullptr)) {
    return LastError();
  }
  done = got;
  return 0;
}

int Write(NativeHandle handle, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD put = 0;
    if (!::WriteFile(ToHandle(handle), data, static_cast<DWORD>(std::min(size, kMaxChunk)), &put, nullptr)) {
      return LastError();
    }
    if (put == 0) {
      // No progress and no error: the medium is full.
      ::SetLastError(ERROR_DISK_FULL);
      return ERROR_DISK_FULL;
    }
    data += put;
    size -= put;
  }
  return 0;
}

int CutTo(NativeHandle handle, std::uint64_t size) {
  // The end found by moving there: GetFileSizeEx would need read access to the attributes.
  LARGE_INTEGER end{};
  if (!::SetFilePointerEx(ToHandle(handle), LARGE_INTEGER{}, &end, FILE_END)) return LastError();
  if (static_cast<std::uint64_t>(end.QuadPart) <= size) return 0;
  LARGE_INTEGER cut{};
  cut.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFilePointerEx(ToHandle(handle), cut, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(ToHandle(handle)))
    return LastError();
  return 0;
}

int Close(NativeHandle handle) { return ::CloseHandle(ToHandle(handle)) ? 0 : LastError(); }

}  // namespace file_api
