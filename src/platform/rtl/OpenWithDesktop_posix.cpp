// POSIX body of OpenWithDesktop: only code for Linux desktops here.

#include "platform/rtl/OpenWithDesktop.h"
#include "platform/rtl/Process.h"

void OpenWithDesktop(const std::string& file) try {
  // No shell in between: the name reaches xdg-open as one argument, whatever it holds.
  // xdg-open may run for as long as the browser it starts: it is left to run.
  (void)RunProcess({"xdg-open", file}, {});
} catch (...) {
  // Opening the file is a courtesy: no failure of it is worth reporting.
}
