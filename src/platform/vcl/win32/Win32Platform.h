#pragma once
// The Windows front end: raw Win32 windows and controls (W functions), the message
// loop, MessageBoxW, GetSaveFileNameW and the shell. Only Win32-specific code here.

#include <memory>
#include <string>

#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Windows.h"
#include "platform/vcl/Platform.h"
#include "platform/vcl/win32/AccessibleNames.h"
#include "platform/vcl/win32/ApplicationWindow.h"
#include "platform/vcl/win32/BusyBox.h"
#include "platform/vcl/win32/UiFont.h"

class Win32Platform : public Platform {
 public:
  // `dialogsLibrary` is the DLL of the common dialogs; tests name one that is missing.
  explicit Win32Platform(std::wstring dialogsLibrary = L"comdlg32.dll");
  ~Win32Platform() override;

  void SetTitle(const std::string& title) override;
  std::unique_ptr<FormPeer> CreateFormPeer(const TWindowDesign& design,
                                           FormEvents& events) override;
  std::unique_ptr<ControlPeer> CreateControlPeer(FormPeer& form, const TComponentDesign& design,
                                                 ControlEvents& events) override;
  int Run(FormPeer& mainForm) override;

  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void CancelMouseCapture() override;
  bool RunSaveDialog(SaveDialogRequest& request) override;
  void SetWaitCursor(bool on) override;
  // The step's messages are taken here: painting and every message that is not input
  // go on, input goes only to the busy box; Esc, the main form's close box and Alt+F4
  // ask to cancel, the last two to close as well.
  void BeginBusy(const std::string& text) override;
  bool BusyPump() override;
  void EndBusy() override;
  void ShellOpen(const std::string& file) override;

  // The hidden window that owns the forms and the taskbar button.
  HWND ApplicationHandle() const { return application_.Handle(); }

 private:
  HWND ActiveForm() const;

  bool classesRegistered_;  // before the first window, which application_ is
  SystemLibrary dialogs_;   // loaded when the save dialog first runs
  UiFont font_;
  AccessibleNames names_;  // the controls' names for a screen reader; outlives them
  ApplicationWindow application_;
  HWND mainForm_ = nullptr;
  HCURSOR cursorBeforeWait_ = nullptr;  // the first form made; the forms belong to their TForm
  struct Busy {
    BusyState state;
    std::wstring text;
    ULONGLONG start = 0;
    HWND box = nullptr;
  };
  std::unique_ptr<Busy> busy_;
};
