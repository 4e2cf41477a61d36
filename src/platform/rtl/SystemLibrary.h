#pragma once
// A DLL of the Windows system folder that only some commands need (the common dialogs,
// the shell): loaded at its first use rather than imported, since every DLL a program
// imports is loaded, with all it imports in turn, before the program's first window.
// Only Win32-specific code here.

#include <string>
#include <utility>

#include "platform/rtl/Windows.h"

class SystemLibrary {
 public:
  // `fileName` is the DLL's name in the system folder, "comdlg32.dll" for example.
  explicit SystemLibrary(std::wstring fileName) : fileName_(std::move(fileName)) {}

  // The function `name` of the DLL, loading the DLL at the first call (LoadLibraryW by
  // its full path in the system folder, never by the search path). A DLL that cannot be
  // loaded, or lacks the function, throws Exception with a message that names it. The
  // DLL stays loaded for the life of the process, as an import would.
  template <typename Function>
  Function* Get(const char* name) {
    // void (*)() converts to and from any function pointer without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(Address(name)));
  }

 private:
  FARPROC Address(const char* name);

  std::wstring fileName_;
  HMODULE module_ = nullptr;
};
