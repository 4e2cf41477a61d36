#pragma once
// The base of our own windows (the application window and the forms): one window
// procedure for all of them, which finds the object from the window's user data.
// Only Win32-specific code here.

#include "platform/rtl/Windows.h"

struct WindowCreateArgs {
  const wchar_t* className = nullptr;
  const wchar_t* title = L"";
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND owner = nullptr;
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Registers a window class of ours, run by the one window procedure, once per process
  // (a second call finds it there). The subclasses name their classes.
  static void RegisterWindowClass(HINSTANCE instance, const wchar_t* className, HICON icon,
                                  HICON smallIcon);

  // Null before Create and once the window has been destroyed.
  HWND Handle() const { return hwnd_; }

 protected:
  // Creates the window with this object as its handler; false when the system refused.
  bool Create(const WindowCreateArgs& args);
  // Messages of this window. The default hands them to DefWindowProcW. Must not throw:
  // it runs inside the system's dispatch.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};
