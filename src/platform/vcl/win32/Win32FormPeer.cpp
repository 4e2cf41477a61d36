// A form's window: creation at the designed place, the close query, the routing of the
// controls' notifications and the keyboard focus. Only Win32-specific code here.

#include "platform/vcl/win32/Win32FormPeer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/rtl/Utf16.h"
#include "platform/vcl/LabelBeside.h"
#include "platform/vcl/win32/BusyBox.h"
#include "platform/vcl/win32/ControlPeers.h"

namespace {

// Child-window ids start above IDOK and IDCANCEL, which the dialog manager sends for
// Enter and Esc.
constexpr int kFirstControlId = 100;

}  // namespace

Win32FormPeer::Win32FormPeer(const TWindowDesign& design, HWND applicationWindow,
                             FormEvents& events)
    : events_(events), applicationWindow_(applicationWindow), nextControlId_(kFirstControlId) {
  // The design gives the client area; the frame around it is the system's.
  RECT frame{0, 0, design.ClientWidth, design.ClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const std::wstring caption = Widen(design.Caption ? design.Caption : "");
  WindowCreateArgs args;
  args.className = kClassName;
  args.title = caption.c_str();
  args.style = kStyle;
  args.exStyle = kExStyle;
  // The window opens where it was designed: its top-left corner at the designed place.
  args.x = design.Left;
  args.y = design.Top;
  args.width = frame.right - frame.left;
  args.height = frame.bottom - frame.top;
  // Owned by the application window, which keeps the taskbar button.
  args.owner = applicationWindow;
  if (!Create(args)) throw std::runtime_error("CreateWindowExW failed for the form");
}

std::string Win32FormPeer::Caption() const {
  const int length = GetWindowTextLengthW(Handle());
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(Handle(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return Narrow(text);
}

std::unique_ptr<Win32ControlPeer> Win32FormPeer::CreateControl(const TComponentDesign& design,
                                                               const UiFont& font,
                                                               AccessibleNames& names,
                                                               ControlEvents& events) {
  auto peer = MakeWin32ControlPeer(Handle(), design, nextControlId_++, font, names, events);
  // Windows names a control that has no name of its own by the static text right before
  // it in the window order: the label made just before it, when it stands beside it.
  const HWND label =
      previousHandle_ != nullptr && LabelNames(previous_, design) ? previousHandle_ : nullptr;
  if (design.TabOrder >= 0) AddToTabOrder(peer->Handle(), design.TabOrder, label);
  previous_ = design;
  previousHandle_ = peer->Handle();
  return peer;
}

void Win32FormPeer::AddToTabOrder(HWND control, int tabOrder, HWND label) {
  // The dialog manager walks the children in z-order: put the control right behind the
  // last one before it in the tab order, or first of all. A label takes no focus, so
  // standing in between changes nothing in the tab order.
  const auto next = std::upper_bound(
      tabOrder_.begin(), tabOrder_.end(), tabOrder,
      [](int order, const std::pair<int, HWND>& entry) { return order < entry.first; });
  HWND after = next == tabOrder_.begin() ? HWND_TOP : std::prev(next)->second;
  constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (label != nullptr) {
    SetWindowPos(label, after, 0, 0, 0, 0, kOrderOnly);
    after = label;
  }
  SetWindowPos(control, after, 0, 0, 0, 0, kOrderOnly);
  tabOrder_.insert(next, {tabOrder, control});
}

void Win32FormPeer::Show() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  UpdateWindow(Handle());
  // Activation has put the focus on the first control; without activation (another
  // program in front) it goes there anyway, so the window starts in Edit10.
  if (!GetFocus() || !IsChild(Handle(), GetFocus())) RestoreFocus();
}

void Win32FormPeer::RestoreFocus() noexcept {
  HWND target = focused_;
  if (!target || !IsWindow(target) || !IsChild(Handle(), target) || !IsWindowEnabled(target) ||
      !IsWindowVisible(target)) {
    target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
  }
  if (target) SetFocus(target);
}

void Win32FormPeer::Close() noexcept {
  if (events_.CloseQueryRequested()) DestroyWindow(Handle());
}

LRESULT Win32FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_COMMAND: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      // Enter and Esc come as IDOK and IDCANCEL from the dialog manager, and no
      // control has those ids: neither starts a command. Only Enter on a focused push
      // button presses that button, as in any dialog.
      if (LOWORD(wParam) == IDOK && !control) {
        const HWND focus = GetFocus();
        if (focus && GetParent(focus) == Handle() &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
             (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
          SendMessageW(focus, BM_CLICK, 0, 0);
        return 0;
      }
      if (control && GetParent(control) == Handle()) {
        if (Win32ControlPeer* peer = Win32ControlPeer::FromHandle(control))
          peer->Notify(HIWORD(wParam));
      }
      return 0;
    }
    case DM_GETDEFID:
      return 0;  // no default button
    case WM_CTLCOLORSTATIC: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      if (control && GetParent(control) == Handle()) {
        if (Win32ControlPeer* peer = Win32ControlPeer::FromHandle(control)) {
          if (HBRUSH brush = peer->StaticColors(reinterpret_cast<HDC>(wParam))) {
            return reinterpret_cast<LRESULT>(brush);
          }
        }
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) focused_ = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_SYSCOMMAND:
      // As the taskbar button is the application window's, minimising is its business:
      // it hides this window with it and shows it again when restored.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && applicationWindow_) {
        ShowWindow(applicationWindow_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // While a PDF is made, a close cancels it first and comes again once it is over.
      if (BusyState* busy = BusyStateOf(Handle())) {
        busy->cancelled = busy->closeAsked = true;
        return 0;
      }
      Close();
      return 0;
    case WM_SETCURSOR:
      // The wait cursor stays while a PDF is made, though messages are handled.
      if (BusyStateOf(Handle())) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_QUERYENDSESSION:
      // A PDF being made ends first.
      if (BusyState* busy = BusyStateOf(Handle())) busy->cancelled = true;
      // Logging off or shutting down asks the same question as the close box.
      return events_.CloseQueryRequested() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // Every window agreed and the session ends: the values are stored, so the program
      // ends as a close ends it. WM_QUIT rather than destroying the window, since a modal
      // box or dialog may be open over it: its own loop passes the quit on to ours.
      // FALSE: another program kept the session, and the window stays as it is.
      if (wParam && isMainForm_) PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      if (isMainForm_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}
