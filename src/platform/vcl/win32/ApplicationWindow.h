#pragma once
// The application's own window: no visible area, the owner of every form, and the
// holder of the taskbar button, which shows the application title. Only Win32-specific
// code here.

#include <string>

#include "platform/vcl/win32/Window.h"

class ApplicationWindow final : public Window {
 public:
  // The class of the hidden window a VCL program keeps for its taskbar button.
  static constexpr const wchar_t* kClassName = L"TApplication";

  ApplicationWindow();

  void SetTitle(const std::wstring& title);
  // The form that a close from the taskbar and the activation of the button go to.
  void SetMainForm(HWND form) { mainForm_ = form; }
  // Makes the taskbar button appear; the window itself stays without an area.
  void Show();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

 private:
  HWND mainForm_ = nullptr;
  bool formHidden_ = false;  // hidden by minimising this window
};
