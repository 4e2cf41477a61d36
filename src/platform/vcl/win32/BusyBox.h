#pragma once
// The small box that shows while a long step runs on the window's thread (a PDF being
// made): what is happening and a Cancel button. Only Win32-specific code here.

#include <string>

#include "platform/rtl/Windows.h"

// What a long step shares with the main form's window procedure: a close or the end of
// the session asks to cancel it. Set on the main form as a window property.
struct BusyState {
  static constexpr const wchar_t* kProperty = L"Zorbal.Busy";
  bool cancelled = false;
  bool closeAsked = false;
};

// The state of the step the window `hwnd` is waiting for; null when there is none.
inline BusyState* BusyStateOf(HWND hwnd) {
  return static_cast<BusyState*>(GetPropW(hwnd, BusyState::kProperty));
}

// Shows the box, owned by `owner`, modeless (its input goes through IsDialogMessage);
// its Cancel button, Esc and its close box set `state.cancelled`. Null when the system
// refuses.
HWND ShowBusyBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                 BusyState& state);
