#pragma once
// The names a screen reader speaks for our controls, kept in the annotation Windows holds
// for a window (Dynamic Annotation: IAccPropServices::SetHwndPropStr, PROPID_ACC_NAME on
// the control's client object). The window's own text stays as designed, so nothing a
// sighted user sees changes. Only Win32-specific code here.

#include <string>

#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Windows.h"

struct IAccPropServices;

class AccessibleNames {
 public:
  AccessibleNames() = default;
  // The service released, and COM ended on this thread when it was started here.
  ~AccessibleNames();
  AccessibleNames(const AccessibleNames&) = delete;
  AccessibleNames& operator=(const AccessibleNames&) = delete;

  // `name` for `control`; an empty one takes ours away, so the name Windows finds itself
  // applies again. The first call starts COM on this thread (ole32 is loaded then, not
  // imported) and makes the service; a system without them keeps the names Windows finds,
  // and nothing fails. Call on the thread that made the windows.
  void Set(HWND control, const std::wstring& name) noexcept;

 private:
  bool Ready() noexcept;

  SystemLibrary ole32_{L"ole32.dll"};
  IAccPropServices* services_ = nullptr;
  bool tried_ = false;
  bool comStarted_ = false;
};
