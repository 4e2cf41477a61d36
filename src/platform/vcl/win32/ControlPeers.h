#pragma once
// Control peers over the system's own control classes (STATIC, EDIT, COMBOBOX, BUTTON).
// The control's window is the only storage of its state. Only Win32-specific code here.

#include <memory>
#include <string>

#include "platform/rtl/Windows.h"
#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class AccessibleNames;
class UiFont;

// What a control's window is made from.
struct ControlCreateArgs {
  const wchar_t* className = nullptr;
  DWORD style = 0;  // besides WS_CHILD | WS_VISIBLE
  DWORD exStyle = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::wstring text;
  int id = 0;
};

class Win32ControlPeer : public ControlPeer {
 public:
  Win32ControlPeer(HWND parent, const ControlCreateArgs& args, const UiFont& font,
                   ControlEvents& events);
  ~Win32ControlPeer() override;

  HWND Handle() const { return hwnd_; }
  // The peer behind one of our controls' windows; null for any other window.
  static Win32ControlPeer* FromHandle(HWND hwnd);

  // A notification code the control sent its parent with WM_COMMAND.
  virtual void Notify(WORD) noexcept {}
  // WM_CTLCOLORSTATIC for this control; null keeps the system's colours.
  virtual HBRUSH StaticColors(HDC) noexcept { return nullptr; }

  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Focused() const override;
  // Through the annotation of the control's window; the window's text stays.
  void SetAccessibleName(const std::string& name) override;
  // Where SetAccessibleName keeps the names: set once, as the peer is made.
  void UseNames(AccessibleNames& names) { names_ = &names; }

 protected:
  ControlEvents& Events() const { return events_; }

 private:
  HWND hwnd_;
  ControlEvents& events_;
  AccessibleNames* names_ = nullptr;
  bool named_ = false;  // an annotation of ours is on the window
};

// Builds the peer of one row of the form description; `id` is its child-window id, and
// `names` keeps its name for a screen reader (it outlives the peer).
std::unique_ptr<Win32ControlPeer> MakeWin32ControlPeer(HWND parent, const TComponentDesign& row,
                                                       int id, const UiFont& font,
                                                       AccessibleNames& names,
                                                       ControlEvents& events);
