// POSIX body of the browser search: only code for POSIX systems here.

#include <cstdlib>

#include "pdf/FindBrowser.h"
#include "platform/rtl/FindProgram.h"

BrowserPlaces SystemBrowserPlaces() {
  BrowserPlaces places;
  // getenv gives null for an unset variable, which a std::string must not be assigned; the field
  // then stays empty, and FindBrowser goes on to the names.
  if (const char* chosen = std::getenv("ZORBAL_BROWSER")) places.chosen = chosen;
  if (const char* path = std::getenv("PATH")) places.path = path;
  places.names = {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome",
                  "microsoft-edge-stable"};
  return places;
}

std::optional<std::string> FindBrowser(const BrowserPlaces& places) {
  if (!places.chosen.empty()) return places.chosen;
  // The name outranks the folder: chromium in the last folder of PATH is taken before
  // google-chrome in the first.
  for (const std::string& name : places.names) {
    if (auto found = FindProgramOn(name, places.path)) return found;
  }
  return std::nullopt;
}
