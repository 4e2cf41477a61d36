// POSIX body of the program search: only code for POSIX systems here.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/FindProgram.h"

namespace {

// stat follows symbolic links, so a link to an executable file counts; a folder, whose execute bit
// means search, does not.
bool IsProgram(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindProgramOn(const std::string& name, const std::string& path) {
  // A slash in the name could lead out of the folder it is joined to.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    // For the last entry end is npos, and substr cuts the oversized length down to what remains.
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') {
      const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
      if (IsProgram(candidate)) return candidate;
    }
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // A std::string must not be built from a null pointer.
  return path ? FindProgramOn(name, path) : std::nullopt;
}
