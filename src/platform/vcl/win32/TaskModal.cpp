// Disabling the application's windows around a modal run. Only Win32-specific code here.

#include "platform/vcl/win32/TaskModal.h"

TaskModal::TaskModal() : active_(GetActiveWindow()) {
  EnumThreadWindows(GetCurrentThreadId(), &TaskModal::Disable, reinterpret_cast<LPARAM>(this));
}

TaskModal::~TaskModal() {
  for (HWND hwnd : disabled_) {
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
  }
  if (active_ && IsWindow(active_)) SetActiveWindow(active_);
}

BOOL CALLBACK TaskModal::Disable(HWND hwnd, LPARAM self) {
  auto* modal = reinterpret_cast<TaskModal*>(self);
  if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return TRUE;
  // Noted before it is disabled, so nothing is left disabled if the note cannot be taken.
  try {
    modal->disabled_.push_back(hwnd);
  } catch (...) {
    return FALSE;
  }
  EnableWindow(hwnd, FALSE);
  return TRUE;
}
