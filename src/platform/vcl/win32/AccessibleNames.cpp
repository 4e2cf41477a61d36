// Only Win32-specific code here.

#include "platform/vcl/win32/AccessibleNames.h"

// The GUIDs of the service, its interface and the name property, defined in this file.
#include <initguid.h>
#include <oleacc.h>

AccessibleNames::~AccessibleNames() {
  if (services_) services_->Release();
  if (comStarted_) {
    try {
      ole32_.Get<decltype(CoUninitialize)>("CoUninitialize")();
    } catch (...) {
      // Loaded at the start, so it is there still.
    }
  }
}

bool AccessibleNames::Ready() noexcept {
  if (tried_) return services_ != nullptr;
  tried_ = true;
  try {
    // The window's thread is a single-threaded apartment, as a program with windows has.
    const HRESULT started =
        ole32_.Get<decltype(CoInitializeEx)>("CoInitializeEx")(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(started);
    void* made = nullptr;
    if (SUCCEEDED(ole32_.Get<decltype(CoCreateInstance)>("CoCreateInstance")(
            CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &made)))
      services_ = static_cast<IAccPropServices*>(made);
  } catch (...) {
    // No ole32 to be had: the names stay the ones Windows finds.
  }
  return services_ != nullptr;
}

void AccessibleNames::Set(HWND control, const std::wstring& name) noexcept {
  if (!control || !Ready()) return;
  // Read by screen readers, never by this program: whether the service took it changes
  // nothing here.
  if (name.empty()) {
    MSAAPROPID property = PROPID_ACC_NAME;
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property,
                              1);
  } else {
    services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              PROPID_ACC_NAME, name.c_str());
  }
}
