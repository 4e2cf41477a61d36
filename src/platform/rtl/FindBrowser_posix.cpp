// POSIX body of the browser search: only code for POSIX systems here.

#include <cstdlib>

#include "platform/rtl/FindBrowser.h"
#include "platform/rtl/FindProgram.h"

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    folders.push_back(path.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folders;
}

}  // namespace

BrowserPlaces SystemBrowserPlaces() {
  BrowserPlaces places;
  if (const char* chosen = std::getenv("ZORBAL_BROWSER")) places.chosen = chosen;
  if (const char* path = std::getenv("PATH")) places.folders = SplitPath(path);
  places.names = {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome",
                  "microsoft-edge-stable"};
  return places;
}

std::optional<std::string> FindBrowser(const BrowserPlaces& places) {
  if (!places.chosen.empty()) return places.chosen;
  for (const std::string& name : places.names) {
    for (const std::string& folder : places.folders) {
      // One folder at a time, so that each name is looked for everywhere first.
      if (auto found = FindProgramOn(name, folder)) return found;
    }
  }
  return std::nullopt;
}
