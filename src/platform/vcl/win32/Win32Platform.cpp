// The Windows front end. Only Win32-specific code here.

#include "platform/vcl/win32/Win32Platform.h"

#include "platform/rtl/OpenWithDesktop.h"
#include "platform/rtl/Utf16.h"
#include "platform/vcl/win32/ControlPeers.h"
#include "platform/vcl/win32/SaveDialog.h"
#include "platform/vcl/win32/TaskModal.h"
#include "platform/vcl/win32/Win32FormPeer.h"

namespace {

// The icon resource of the program; every window of ours shows it.
constexpr const wchar_t* kIconName = L"MAINICON";

bool RegisterClasses() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto icon = static_cast<HICON>(
      LoadImageW(instance, kIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  const auto smallIcon =
      static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  Window::RegisterWindowClass(instance, ApplicationWindow::kClassName, icon, smallIcon);
  Window::RegisterWindowClass(instance, Win32FormPeer::kClassName, icon, smallIcon);
  return true;
}

}  // namespace

Win32Platform::Win32Platform(std::wstring dialogsLibrary)
    : classesRegistered_(RegisterClasses()), dialogs_(std::move(dialogsLibrary)) {}

Win32Platform::~Win32Platform() = default;

void Win32Platform::SetTitle(const std::string& title) { application_.SetTitle(Widen(title)); }

std::unique_ptr<FormPeer> Win32Platform::CreateFormPeer(const TWindowDesign& design,
                                                        FormEvents& events) {
  auto form = std::make_unique<Win32FormPeer>(design, application_.Handle(), events);
  // The first form made is the main form, as the application's CreateForm has it.
  if (!mainForm_) {
    mainForm_ = form->Handle();
    form->SetMainForm();
    application_.SetMainForm(form->Handle());
  }
  return form;
}

std::unique_ptr<ControlPeer> Win32Platform::CreateControlPeer(FormPeer& form,
                                                              const TComponentDesign& design,
                                                              ControlEvents& events) {
  return static_cast<Win32FormPeer&>(form).CreateControl(design, font_, names_, events);
}

int Win32Platform::Run(FormPeer& mainForm) {
  auto& form = static_cast<Win32FormPeer&>(mainForm);
  application_.Show();
  form.Show();
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move between the controls, as in a dialog.
    if (form.Handle() && IsDialogMessageW(form.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // WM_QUIT carries the status PostQuitMessage was given.
  return static_cast<int>(message.wParam);
}

void Win32Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  const std::wstring wideText = Widen(text);
  const std::wstring wideCaption = Widen(caption);
  const TaskModal modal;
  MessageBoxW(application_.Handle(), wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONSTOP);
}

void Win32Platform::CancelMouseCapture() {
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
}

bool Win32Platform::RunSaveDialog(SaveDialogRequest& request) {
  return RunWin32SaveDialog(dialogs_, application_.Handle(), ActiveForm(), request);
}

// No message is handled while the wait lasts, so no WM_SETCURSOR can take the cursor back.
void Win32Platform::SetWaitCursor(bool on) {
  if (on) {
    cursorBeforeWait_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else {
    SetCursor(cursorBeforeWait_);
  }
}

namespace {

// The box shows once the step has run this long: most PDFs are done before.
constexpr ULONGLONG kBusyBoxAfterMs = 1000;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

void Win32Platform::BeginBusy(const std::string& text) {
  // A control that holds the mouse (a button in the middle of its click) would get every
  // mouse message while the step runs, the busy box's too, and lose them all.
  CancelMouseCapture();
  busy_ = std::make_unique<Busy>();
  busy_->text = Widen(text);
  busy_->start = GetTickCount64();
  if (mainForm_) SetPropW(mainForm_, BusyState::kProperty, &busy_->state);
}

bool Win32Platform::BusyPump() {
  if (!busy_) return false;
  BusyState& state = busy_->state;
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the loop that waits for it, once the step is over.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    const HWND box = busy_->box;
    const bool forBox = box && (message.hwnd == box || IsChild(box, message.hwnd));
    if (!forBox && IsInput(message.message)) {
      if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) state.cancelled = true;
      if ((message.message == WM_NCLBUTTONDOWN && message.wParam == HTCLOSE) ||
          (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4))
        state.cancelled = state.closeAsked = true;
      continue;
    }
    if (forBox && IsDialogMessageW(box, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (!busy_->box && GetTickCount64() - busy_->start >= kBusyBoxAfterMs) {
    wchar_t caption[256] = {};
    if (mainForm_) GetWindowTextW(mainForm_, caption, 256);
    busy_->box = ShowBusyBox(application_.Handle(), caption, busy_->text, state);
  }
  return state.cancelled;
}

void Win32Platform::EndBusy() {
  if (!busy_) return;
  if (busy_->box) DestroyWindow(busy_->box);
  if (mainForm_) RemovePropW(mainForm_, BusyState::kProperty);
  const bool closeAsked = busy_->state.closeAsked;
  busy_.reset();
  // Put again once the step is over, with its close query as ever.
  if (closeAsked && mainForm_) PostMessageW(mainForm_, WM_CLOSE, 0, 0);
}

// The shell gets the file's full path: what it starts (a browser already running, a
// DDE server) has a current folder of its own.
void Win32Platform::ShellOpen(const std::string& file) {
  const std::wstring name = Widen(file);
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    OpenWithDesktop(file);
    return;
  }
  full.resize(length);
  OpenWithDesktop(Narrow(full));
}

HWND Win32Platform::ActiveForm() const {
  // The active form, or the main form when none of ours is active.
  HWND active = GetActiveWindow();
  wchar_t className[32] = {};
  if (active && GetClassNameW(active, className, 32) &&
      lstrcmpW(className, Win32FormPeer::kClassName) == 0)
    return active;
  return mainForm_;
}
