// POSIX body of ShellOpen: only code for Linux desktops here.

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <thread>

#include "platform/rtl/ShellOpen.h"

extern char** environ;

void ShellOpen(const std::string& file) try {
  // No shell in between: the name reaches xdg-open as one argument, whatever it holds.
  std::string program = "xdg-open";
  std::string argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The child starts with no signal blocked, whatever the caller's thread blocks.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return;

  // xdg-open may run for as long as the browser it starts; a thread of its own
  // waits for it, so the caller never blocks and no zombie is left behind.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
} catch (...) {
  // Opening the file is a courtesy: not even a failure to start a thread is
  // worth reporting.
}
