// Win32 body of SystemReason: only Win32-specific code here.

#include "platform/rtl/SystemReason.h"

#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

std::string SystemReason(int error) {
  const DWORD code = static_cast<DWORD>(error);
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in `text`, hence the cast. Inserts such
  // as %1 stay as they are, since no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
  if (text != nullptr) ::LocalFree(text);
  // Trims from the end: "Access is denied.\r\n" loses the \n, the \r, then the full stop.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L'.' || reason.back() == L' ')) {
    reason.pop_back();
  }
  // `code` is unsigned, so an unknown -1 gives "error 4294967295".
  return reason.empty() ? "error " + std::to_string(code) : Narrow(reason);
}
