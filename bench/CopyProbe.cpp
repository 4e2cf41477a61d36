// One copy in a process of its own: copy-probe save|plain SOURCE TARGET, then prints the
// process's peak resident memory in KiB (VmHWM). That figure belongs to this program's
// own memory since its exec; the parent's wait4 figure would count the parent's too.

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "SaveCopy.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    if (std::strcmp(argv[1], "save") == 0) {
      SaveCopy(argv[2], argv[3]);
    } else if (std::strcmp(argv[1], "plain") == 0) {
      PlainCopy(argv[2], argv[3]);
    } else {
      return 2;
    }
  } catch (const std::exception&) {
    return 1;
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::printf("%ld\n", std::stol(line.substr(6)));
      return 0;
    }
  }
  return 1;
}
