#pragma once
// Hands a file to the desktop's "open" action (the default browser for HTML).

#include <string>

// Windows: ShellExecuteW "open". Linux: xdg-open, started and left to run.
// Whether it worked is not reported; it throws only when Windows cannot load its shell.
void OpenWithDesktop(const std::string& file);
