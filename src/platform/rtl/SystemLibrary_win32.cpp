// Only Win32-specific code here.

#include "platform/rtl/SystemLibrary.h"

#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Utf16.h"

FARPROC SystemLibrary::Address(const char* name) {
  // A failed load leaves module_ null, so the next call tries again; after a success only the
  // lookup below is repeated.
  if (!module_) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    const std::wstring path =
        std::wstring(folder, length < MAX_PATH ? length : 0) + L"\\" + fileName_;
    module_ = LoadLibraryW(path.c_str());
    if (!module_) {
      throw Exception("Cannot load " + Narrow(fileName_) + ", error " +
                      std::to_string(GetLastError()));
    }
  }
  const FARPROC address = GetProcAddress(module_, name);
  // The DLL stays loaded when a name is missing, so later calls can still get its other functions.
  if (!address) throw Exception("Cannot find " + std::string(name) + " in " + Narrow(fileName_));
  return address;
}
