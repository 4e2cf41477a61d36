// startup-timer NAME COMMAND [ARG...]: starts the command and prints the milliseconds
// until a top-level window named NAME is mapped on the X display, then ends the command.
// The window is watched from the X server's side (MapNotify on the root window, the
// name from WM_NAME, also when it is set after the mapping), so the figure holds no
// polling delay. Exits 1 when no such window appears within 30 seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

bool Named(Display* display, Window window, const char* name) {
  char* current = nullptr;
  if (!XFetchName(display, window, &current) || !current) return false;
  const bool same = std::strcmp(current, name) == 0;
  XFree(current);
  return same;
}

// The program itself only: what it started for the session (Wine's desktop process,
// for one) stays, as it stays for the next program a user starts.
void End(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup-timer NAME COMMAND [ARG...]\n");
    return 2;
  }
  const char* name = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup-timer: no X display\n");
    return 2;
  }
  // Watching before the command starts, so that no mapping can come first.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execvp(argv[2], argv + 2);
    std::_Exit(127);
  }

  const int connection = ConnectionNumber(display);
  const auto limit = start + std::chrono::seconds(30);
  while (Clock::now() < limit) {
    if (::waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "startup-timer: %s ended before its window was mapped\n", argv[2]);
      return 1;
    }
    if (XPending(display) == 0) {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(connection, &ready);
      timeval wait{0, 100'000};
      ::select(connection + 1, &ready, nullptr, nullptr, &wait);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    Window window = 0;
    if (event.type == MapNotify) {
      window = event.xmap.window;
      XSelectInput(display, window, PropertyChangeMask);  // a name that comes later
    } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
      window = event.xproperty.window;
    }
    if (window && Named(display, window, name)) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("%.1f\n", ms);
      End(child);
      return 0;
    }
  }
  std::fprintf(stderr, "startup-timer: no window \"%s\" within 30 s\n", name);
  End(child);
  return 1;
}
