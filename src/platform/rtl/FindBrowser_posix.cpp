// POSIX body of the browser search: only code for POSIX systems here.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/FindBrowser.h"

namespace {

bool IsProgram(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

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
      // An empty or relative entry means the current folder, which is where the working
      // file lives: no program is started from there.
      if (folder.empty() || folder.front() != '/') continue;
      const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
      if (IsProgram(candidate)) return candidate;
    }
  }
  return std::nullopt;
}
