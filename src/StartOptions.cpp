/*
 * Goes through the arguments left to right by exact match, and the first one that asks for a text
 * ends the scan.
 */
#include "StartOptions.h"

#include <string_view>

#include "ZorbalVersion.h"

StartOptions ReadStartOptions(int argc, const char* const* argv) {
  StartOptions options;
  // argv[0] is the program's name, so the scan starts at 1.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      options.answer = "zorbal " ZORBAL_VERSION "\n";
      return options;
    }
    if (argument == "--help") {
      options.answer =
          "usage: zorbal [--from-menu]\n"
          "       zorbal --version | --help\n"
          "Opens the window that makes the printable A4 title page of a report.\n"
          "\"Создать\" writes it to temp.html in the current folder (with --from-menu, in\n"
          "the folder Zorbal of the documents folder) and opens it in the browser.\n"
          "See zorbal(1).\n";
      return options;
    }
    // The scan goes on from here: "--from-menu --version" still yields the version, with fromMenu
    // set too.
    if (argument == "--from-menu") options.fromMenu = true;
  }
  return options;
}
