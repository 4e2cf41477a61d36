#include "platform/rtl/SameFile.h"

#include <filesystem>
#include <system_error>

namespace {

// Paths are UTF-8 text inside the program; the file system library takes them as such.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(PathOf(first), PathOf(second), error);
}
