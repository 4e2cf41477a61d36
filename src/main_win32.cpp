// The Windows main block: raw Win32 windows for the form, advapi32 for the registry.
// Everything after that choice is the start-up both platforms share. Arguments are ignored.
#include <exception>

#include "Zorbal.h"
#include "platform/registry/win32/Win32RegistryApi.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
#include "platform/vcl/win32/Win32Platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    Win32RegistryApi registry;
    Win32Platform platform;
    return RunZorbal(platform, registry);
  } catch (const std::exception& failure) {
    // The front end itself could not start (no window could be made): there is no
    // application window to own the box, so it stands alone.
    MessageBoxW(nullptr, Widen(failure.what()).c_str(), L"Zorbal v. 1.3.", MB_OK | MB_ICONSTOP);
    return 1;
  }
}
