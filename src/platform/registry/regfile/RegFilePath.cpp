// Only POSIX code here.
#include "platform/registry/regfile/RegFilePath.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace {

std::string HomeFolder() {
  if (const char* home = ::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // Zero with a null `found` means the user has no account entry, so both are tested. `pw_dir`
  // points into `buffer`, and the return copies it before that is freed.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "/";
}

}  // namespace

std::string DefaultRegFilePath() {
  const char* config = ::getenv("XDG_CONFIG_HOME");
  // An empty value fails the '/' test too, its first character being the NUL. Trailing slashes are
  // then dropped: "/data/cfg//" gives "/data/cfg/zorbal/registry.reg".
  std::string folder =
      config != nullptr && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/zorbal/registry.reg";
}
