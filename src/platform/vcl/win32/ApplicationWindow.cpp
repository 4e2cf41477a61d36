// The application window. Only Win32-specific code here.

#include "platform/vcl/win32/ApplicationWindow.h"

#include <stdexcept>

ApplicationWindow::ApplicationWindow() {
  // An unowned, visible top-level window without WS_EX_TOOLWINDOW gets a taskbar button;
  // at zero size it has nothing to show. The caption and minimise box give the button
  // its title and its minimise and close commands.
  WindowCreateArgs args;
  args.className = kClassName;
  args.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  args.x = GetSystemMetrics(SM_CXSCREEN) / 2;
  args.y = GetSystemMetrics(SM_CYSCREEN) / 2;
  if (!Create(args)) throw std::runtime_error("CreateWindowExW failed for the application window");
}

void ApplicationWindow::SetTitle(const std::wstring& title) {
  SetWindowTextW(Handle(), title.c_str());
}

// Shown without taking the activation: the main form, shown next, takes it.
void ApplicationWindow::Show() { ShowWindow(Handle(), SW_SHOWNA); }

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_CLOSE:
      // Closing from the taskbar button closes the main form, with its close query.
      if (mainForm_) PostMessageW(mainForm_, WM_CLOSE, 0, 0);
      return 0;
    case WM_SIZE:
      // The form goes with the taskbar button: hidden while it is minimised, shown again
      // when it is restored, whichever way that happened.
      if (wParam == SIZE_MINIMIZED && mainForm_ && IsWindowVisible(mainForm_)) {
        ShowWindow(mainForm_, SW_HIDE);
        formHidden_ = true;
      } else if (wParam == SIZE_RESTORED && formHidden_ && mainForm_) {
        formHidden_ = false;
        ShowWindow(mainForm_, SW_SHOW);
        SetActiveWindow(mainForm_);
      }
      return 0;
    case WM_SETFOCUS:
      // Activated through its button: the focus belongs in the main form.
      if (mainForm_ && IsWindowVisible(mainForm_) && IsWindowEnabled(mainForm_))
        SetFocus(mainForm_);
      return 0;
    case WM_NCDESTROY:
      mainForm_ = nullptr;
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}
