#pragma once
// Finding a Chromium-family browser that can print a page to PDF headless.
// The names and places are the PDF writer's; the walk over PATH is the one every program
// the project starts goes through (platform/rtl/FindProgram.h).
// Bodies: FindBrowser_posix.cpp, FindBrowser_win32.cpp.

#include <optional>
#include <string>
#include <vector>

// Where to look, in order. SystemBrowserPlaces() gives the system's own; a test gives
// places of its own.
struct BrowserPlaces {
  // ZORBAL_BROWSER: a path the user chose. When set it is the browser, as it is: a
  // wrong one is reported when it fails to start, never silently replaced.
  std::string chosen;
  // POSIX: a PATH value (only its absolute folders are searched) and the program names
  // looked for, each name in every folder before the next name.
  std::string path;
  std::vector<std::string> names;
  // Windows: the registry key below HKCU and HKLM that holds "App Paths" entries, with the
  // program names whose entries count; then the usual install places, as full paths.
  std::string appPathsKey;
  std::vector<std::string> installed;
};

BrowserPlaces SystemBrowserPlaces();

// The path of the first browser found; none when there is none.
std::optional<std::string> FindBrowser(const BrowserPlaces& places);
