// Win32 body of file_api: only Win32-specific code here. The kernel32 calls do
// what the program needs as they are; their error codes are passed on unchanged.

#include <algorithm>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/SystemReason.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace file_api {

namespace {
HANDLE ToHandle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
// The call that has just failed, as the program reports it: its code, passed on
// unchanged, and the system's message for it.
Failure LastFailure() {
  const int code = static_cast<int>(::GetLastError());
  return {code, SystemReason(code)};
}
// ReadFile and WriteFile count in DWORDs; keep each call well inside one.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
}  // namespace

Failure Open(const std::string& path, Access access, NativeHandle& handle) {
  const std::wstring name = Widen(path);
  const HANDLE file = ::CreateFileW(
      name.c_str(), access == Access::Read ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
      access == Access::Read ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFailure();
  handle = reinterpret_cast<NativeHandle>(file);
  return {};
}

Failure Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  DWORD got = 0;
  if (!::ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(std::min(size, kMaxChunk)), &got,
                  nullptr)) {
    return LastFailure();
  }
  done = got;
  return {};
}

Failure Write(NativeHandle handle, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD put = 0;
    if (!::WriteFile(ToHandle(handle), data, static_cast<DWORD>(std::min(size, kMaxChunk)), &put,
                     nullptr)) {
      return LastFailure();
    }
    // No progress and no error: the medium is full.
    if (put == 0) return {ERROR_DISK_FULL, SystemReason(ERROR_DISK_FULL)};
    data += put;
    size -= put;
  }
  return {};
}

Failure CutTo(NativeHandle handle, std::uint64_t size) {
  // The end found by moving there: GetFileSizeEx would need read access to the attributes.
  LARGE_INTEGER end{};
  if (!::SetFilePointerEx(ToHandle(handle), LARGE_INTEGER{}, &end, FILE_END)) return LastFailure();
  if (static_cast<std::uint64_t>(end.QuadPart) <= size) return {};
  LARGE_INTEGER cut{};
  cut.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFilePointerEx(ToHandle(handle), cut, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(ToHandle(handle)))
    return LastFailure();
  return {};
}

Failure Close(NativeHandle handle) {
  if (!::CloseHandle(ToHandle(handle))) return LastFailure();
  return {};
}

}  // namespace file_api
