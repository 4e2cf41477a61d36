#pragma once
// While a modal box or dialog of the application is open, every other visible window of
// the application is disabled; afterwards they are enabled again and the window that was
// active gets the activation back. Only Win32-specific code here.

#include <vector>

#include "platform/win32/Windows.h"

class TaskModal {
 public:
  TaskModal();
  ~TaskModal();
  TaskModal(const TaskModal&) = delete;
  TaskModal& operator=(const TaskModal&) = delete;

  // The window that was active when the modal run began (null if none of ours was).
  HWND ActiveWindow() const { return active_; }

 private:
  static BOOL CALLBACK Disable(HWND hwnd, LPARAM self);

  HWND active_;
  std::vector<HWND> disabled_;
};
