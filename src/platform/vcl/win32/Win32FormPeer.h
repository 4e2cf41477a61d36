#pragma once
// A form's window: a fixed-size top-level window owned by the application window,
// the parent of the controls' windows. Only Win32-specific code here.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"
#include "platform/vcl/win32/Window.h"

class AccessibleNames;
class UiFont;
class Win32ControlPeer;

class Win32FormPeer final : public FormPeer, public Window {
 public:
  // The window class of the forms. A VCL program registers each form's window under the
  // form's class name; this program has one form class, TForm1, and keeps that name so
  // that whatever finds its window by class (FindWindow(L"TForm1", ...) in a script or
  // a tool, and ActiveForm of the platform) goes on finding it.
  static constexpr const wchar_t* kClassName = L"TForm1";
  // The caption bar with the system menu and the minimise box; no sizing frame, no maximise.
  static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  static constexpr DWORD kExStyle = WS_EX_WINDOWEDGE;

  Win32FormPeer(const TWindowDesign& design, HWND applicationWindow, FormEvents& events);

  std::string Caption() const override;

  // Makes the window of one designed control inside this one, in its place in the tab order.
  std::unique_ptr<Win32ControlPeer> CreateControl(const TComponentDesign& design,
                                                  const UiFont& font, AccessibleNames& names,
                                                  ControlEvents& events);
  // The window that ends the message loop when it is destroyed.
  void SetMainForm() { isMainForm_ = true; }
  // Shows the window at its designed place and activates it; the focus goes to the first
  // control in tab order that can take it.
  void Show();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

 private:
  // Puts `control` right behind the one before it in the tab order, with `label` (when
  // there is one) directly in front of it.
  void AddToTabOrder(HWND control, int tabOrder, HWND label);
  void RestoreFocus() noexcept;
  void Close() noexcept;

  FormEvents& events_;
  HWND applicationWindow_;
  bool isMainForm_ = false;
  HWND focused_ = nullptr;  // the control that had the focus when the window was deactivated
  int nextControlId_;
  std::vector<std::pair<int, HWND>> tabOrder_;
  TComponentDesign previous_{};  // the control made last, and its window
  HWND previousHandle_ = nullptr;
};
