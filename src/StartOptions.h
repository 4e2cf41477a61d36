#pragma once
// What the Linux program makes of its arguments. The window itself has no command line:
// these few options answer without a display (for scripts and packagers) or tell the
// program that the menu started it. Any other argument is ignored, as it always was.

#include <string>

struct StartOptions {
  // The text to print on standard output before exiting with 0, in place of the window;
  // empty when the window is to run.
  std::string answer;
  // --from-menu: the desktop entry's start, where the current folder is the home folder.
  bool fromMenu = false;
};

StartOptions ReadStartOptions(int argc, const char* const* argv);
