// Win32 body of OpenWithDesktop: only Win32-specific code here.

#include "platform/rtl/OpenWithDesktop.h"

#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

void OpenWithDesktop(const std::string& file) {
  // shell32 is loaded at the first Create, not at start-up; a copy that cannot load it
  // says so, through the caller's error path.
  static SystemLibrary shell(L"shell32.dll");
  const auto shellExecute = shell.Get<decltype(ShellExecuteW)>("ShellExecuteW");
  const std::wstring name = Widen(file);
  // What the shell returns is of no use to the caller: a missing handler or a
  // vanished file is not the program's failure to report.
  (void)shellExecute(nullptr, L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
