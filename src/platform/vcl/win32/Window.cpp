// The one window procedure. Only Win32-specific code here.

#include "platform/vcl/win32/Window.h"

// Ties each Win32 window to the C++ object that handles it. Create passes the object through
// CreateWindowExW, WindowProc stores it in the window's user data at WM_NCCREATE, and later
// messages reach the virtual HandleMessage through that pointer. A class name must be registered
// before Create uses it; registering it again changes nothing, so the first call's icons stay.
void Window::RegisterWindowClass(HINSTANCE instance, const wchar_t* className, HICON icon,
                                 HICON smallIcon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Window::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

Window::~Window() {
  // The subclass part is already gone here, so the messages sent during destruction reach
  // Window::HandleMessage, not an override.
  if (hwnd_) DestroyWindow(hwnd_);
}

bool Window::Create(const WindowCreateArgs& args) {
  // WindowProc sets hwnd_ before this call returns, so handlers of creation messages can already
  // use Handle().
  HWND hwnd = CreateWindowExW(args.exStyle, args.className, args.title, args.style, args.x, args.y,
                              args.width, args.height, args.owner, nullptr,
                              GetModuleHandleW(nullptr), this);
  return hwnd != nullptr;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // A few messages (WM_GETMINMAXINFO) come before WM_NCCREATE.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = self->HandleMessage(message, wParam, lParam);
  // Cleared only after the handler has run, which still needs hwnd_; the handler must therefore
  // not delete the object.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}
