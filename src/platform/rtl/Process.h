#pragma once
// Starting another program from an argument vector (never through a shell) and, when
// asked, waiting for it with a time limit. Bodies: Process_posix.cpp, Process_win32.cpp.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  // Linux: the program may open no socket but a local one (a Unix socket), nor may
  // anything it starts: every other family fails as on a system without it. Switches ask
  // a program not to go out; this is what holds when it does anyway.
  bool noNetwork = false;
  // Windows, PipedProcess only: the argument that names the two pipe ends the program
  // inherits; their handle values are appended to it as "R,W".
  std::string pipesArgument;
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

// A program that is talked to while it runs, through two pipes of its own: it reads what
// Send writes on its descriptor 3, and what it writes on its descriptor 4 is what Receive
// reads (Windows: the two inherited handles named by `pipesArgument`). It is tied to us as
// a program waited for is: in a group (a job) of its own, ended with everything it started
// when this object goes or when we end, however we end. Its standard output and error are
// kept, the first 64 KB of them, for a message. outputFile, timeLimit and cancelled do not
// apply: the caller talks to it with limits of its own.
class PipedProcess {
 public:
  // Null when it could not be started; `error` is then the system's error.
  static std::unique_ptr<PipedProcess> Start(const std::vector<std::string>& argv,
                                             const ProcessOptions& options, int& error);
  ~PipedProcess();
  PipedProcess(const PipedProcess&) = delete;
  PipedProcess& operator=(const PipedProcess&) = delete;

  // Writes what the pipe takes of `bytes`, waiting at most `wait` for room: how many bytes
  // went, or none when the program reads no more.
  std::optional<std::size_t> Send(std::string_view bytes, std::chrono::milliseconds wait);
  enum class Received { Data, Nothing, Closed };
  // Waits at most `wait` for what the program writes and appends it to `into`: Closed
  // once the program has closed its end (it ended, as a rule).
  Received Receive(std::string& into, std::chrono::milliseconds wait);
  // Gives the program `grace` to end on its own, then ends it and everything it started:
  // how it ended when it did so on its own, none when it had to be ended. Once only.
  std::optional<ProcessResult> End(std::chrono::milliseconds grace);
  // The start of what it printed.
  const std::string& Output() const { return output_; }

  struct Parts;

 private:
  explicit PipedProcess(std::unique_ptr<Parts> parts);
  void KeepOutput(std::string_view bytes);

  std::unique_ptr<Parts> parts_;
  std::string output_;
};
