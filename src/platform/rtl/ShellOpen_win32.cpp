// Win32 body of ShellOpen: only Win32-specific code here.

#include "platform/rtl/ShellOpen.h"

#include "platform/rtl/Utf16.h"
#include "platform/win32/Windows.h"
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

void ShellOpen(const std::string& file) {
  const std::wstring name = Widen(file);
  // What the shell returns is of no use to the caller: a missing handler or a
  // vanished file is not the program's failure to report.
  (void)::ShellExecuteW(nullptr, L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
