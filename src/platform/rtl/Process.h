#pragma once
// Starting another program from an argument vector (never through a shell) and, when
// asked, waiting for it with a time limit. Bodies: Process_posix.cpp, Process_win32.cpp.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProcessOptions {
  // Where the program's standard output and error go: a file of that path, created or
  // truncated. Empty: they stay the caller's.
  std::string outputFile;
  // How long to wait for the program. Past it, the program and every process it started
  // are ended. None: it is started and left to run; nobody blocks on it, and it is
  // reaped when it ends.
  //
  // A program waited for lives no longer than the caller: it ends when the caller ends,
  // however that happens (POSIX: a parent-death signal, so the thread that calls
  // RunProcess must be the one that lives as long as the caller; Windows: a job).
  std::optional<std::chrono::milliseconds> timeLimit;
  // Variables set for the program on top of the caller's environment, as "NAME=value".
  std::vector<std::string> environment;
  // Asked again and again while the program is waited for (every few milliseconds, on
  // the waiting thread); true ends the program and everything it started, as the time
  // limit does. A window handles its painting and its cancel button here.
  std::function<bool()> cancelled;
  // POSIX, a caller that is root only: the user and group the program runs as, with no
  // supplementary groups. -1: the caller's own.
  long long userId = -1;
  long long groupId = -1;
  // Linux: the program may open no Internet socket (IPv4 or IPv6) at all, nor may
  // anything it starts; local ones (a Unix socket) stay. Switches ask a program not to
  // go out; this is what holds when it does anyway.
  bool noNetwork = false;
};

struct ProcessResult {
  enum class Ending {
    NotStarted,   // code: the system's error (errno, or GetLastError on Windows)
    LeftRunning,  // no time limit was asked for
    Exited,       // code: the exit code
    Signalled,    // code: the signal that ended it (POSIX only)
    TimedOut,     // ended by us at the time limit
    Cancelled,    // ended by us when `cancelled` said so
  };
  Ending ending = Ending::NotStarted;
  int code = 0;
};

// argv[0] is the program: a path, or (POSIX) a bare name, found by FindProgram (never in
// the current folder) and started by the absolute path found. On Windows the program
// gets no console window of its own.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);
