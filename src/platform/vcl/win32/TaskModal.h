#pragma once
// While a modal box or dialog of the application is open, every other visible window of
// the application is disabled; afterwards they are enabled again and the window that was
// active gets the activation back. Only Win32-specific code here.

#include <vector>

#include "platform/rtl/Windows.h"

class TaskModal {
 public:
  TaskModal();
  ~TaskModal();
  TaskModal(const TaskModal&) = delete;
  TaskModal& operator=(const TaskModal&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND hwnd, LPARAM self);

  HWND active_;  // active when the modal run began, active again after it (null: none of ours)
  std::vector<HWND> disabled_;
};
