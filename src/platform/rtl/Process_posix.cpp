// POSIX body of RunProcess: only code for POSIX systems here.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "platform/rtl/Process.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// posix_spawn's attributes and file actions, released on every path.
class SpawnSettings {
 public:
  SpawnSettings() {
    ready_ = posix_spawnattr_init(&attributes_) == 0;
    if (ready_ && posix_spawn_file_actions_init(&actions_) != 0) {
      posix_spawnattr_destroy(&attributes_);
      ready_ = false;
    }
  }
  ~SpawnSettings() {
    if (!ready_) return;
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  bool ready() const { return ready_; }
  posix_spawnattr_t* attributes() { return &attributes_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }

 private:
  bool ready_ = false;
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

void Reap(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

ProcessResult Ended(int status) {
  if (WIFSIGNALED(status)) return {ProcessResult::Ending::Signalled, WTERMSIG(status)};
  return {ProcessResult::Ending::Exited, WEXITSTATUS(status)};
}

// Waits for `child`, the leader of a process group of its own, for at most `limit`.
// Whatever it leaves behind in its group is ended with it, while the unreaped leader
// still holds the group's number, so no other process can be hit.
ProcessResult WaitWithLimit(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    siginfo_t info{};
    const int waited =
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited < 0 && errno == EINTR) continue;
    const bool ended = waited < 0 || info.si_pid == child;
    if (ended || Clock::now() >= deadline) {
      ::kill(-child, SIGKILL);
      int status = 0;
      Reap(child, status);
      if (!ended) return {ProcessResult::Ending::TimedOut, 0};
      return Ended(status);
    }
    // No wake-up for a child's end that works across threads and libraries without
    // signal handlers of our own: look again soon, a little less often as time goes.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    std::this_thread::sleep_for(std::clamp(left, std::chrono::milliseconds(1), pause));
    pause = std::min(pause * 2, std::chrono::milliseconds(10));
  }
}

// The caller's environment with `changes` ("NAME=value") set over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const std::string& c) {
      return c.compare(0, name.size(), name) == 0;
    });
    if (!replaced) variables.push_back(entry);
  }
  variables.insert(variables.end(), changes.begin(), changes.end());
  return variables;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty()) return {ProcessResult::Ending::NotStarted, EINVAL};
  std::vector<std::string> arguments = argv;
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  SpawnSettings settings;
  if (!settings.ready()) return {ProcessResult::Ending::NotStarted, ENOMEM};
  // The child starts with no signal blocked, whatever the caller's thread blocks.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(settings.attributes(), &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (options.timeLimit) {
    // A group of its own, so that at the limit everything it started can be ended too;
    // and nothing to read from the caller's terminal.
    posix_spawnattr_setpgroup(settings.attributes(), 0);
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawn_file_actions_addopen(settings.actions(), 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawnattr_setflags(settings.attributes(), flags);
  if (!options.outputFile.empty()) {
    posix_spawn_file_actions_addopen(settings.actions(), 1, options.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(settings.actions(), 1, 2);
  }

  std::vector<std::string> variables = EnvironmentWith(options.environment);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  pid_t child = 0;
  const int started = posix_spawnp(&child, pointers[0], settings.actions(), settings.attributes(),
                                   pointers.data(), environment.data());
  if (started != 0) return {ProcessResult::Ending::NotStarted, started};

  if (options.timeLimit) return WaitWithLimit(child, *options.timeLimit);

  // Left to run, for as long as it likes: a thread of its own waits for it, so the
  // caller never blocks and no zombie is left behind.
  try {
    std::thread([child] {
      int status = 0;
      Reap(child, status);
    }).detach();
  } catch (...) {
    // Not even a failure to start a thread is worth reporting: the child runs on.
  }
  return {ProcessResult::Ending::LeftRunning, 0};
}
