#pragma once
// Starting another program from an argument vector (never through a shell) and, when
// asked, waiting for it with a time limit. Bodies: Process_posix.cpp, Process_win32.cpp.

#include <chrono>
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
  std::optional<std::chrono::milliseconds> timeLimit;
  // Variables set for the program on top of the caller's environment, as "NAME=value".
  std::vector<std::string> environment;
};

struct ProcessResult {
  enum class Ending {
    NotStarted,   // code: the system's error (errno, or GetLastError on Windows)
    LeftRunning,  // no time limit was asked for
    Exited,       // code: the exit code
    Signalled,    // code: the signal that ended it (POSIX only)
    TimedOut,     // ended by us at the time limit
  };
  Ending ending = Ending::NotStarted;
  int code = 0;
};

// argv[0] is the program: a path, or (POSIX) a bare name looked up on PATH. On Windows
// the program gets no console window of its own.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);
