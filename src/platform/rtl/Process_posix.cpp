// POSIX body of RunProcess: only code for POSIX systems here.
//
// fork and exec rather than posix_spawn: a program waited for must end when we end,
// SIGKILL included, and only the child itself can ask for that (PR_SET_PDEATHSIG),
// between fork and exec. The child runs only async-signal-safe calls there.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/rtl/FindProgram.h"
#include "platform/rtl/Process.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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
ProcessResult WaitWithLimit(pid_t child, std::chrono::milliseconds limit,
                            const std::function<bool()>& cancelled) {
  const auto deadline = Clock::now() + limit;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    siginfo_t info{};
    const int waited =
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited < 0 && errno == EINTR) continue;
    const bool ended = waited < 0 || info.si_pid == child;
    const bool stopped = !ended && cancelled && cancelled();
    if (ended || stopped || Clock::now() >= deadline) {
      ::kill(-child, SIGKILL);
      int status = 0;
      Reap(child, status);
      if (stopped) return {ProcessResult::Ending::Cancelled, 0};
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

// The program that keeps a child off the network: socket() of any family but AF_UNIX fails
// with EAFNOSUPPORT, as on a system without it, and io_uring, which can make sockets of its
// own, is not there; a system call of another architecture's table fails (libseccomp's
// check of the architecture, x32 included), so none goes round the rule. Built by
// libseccomp for whatever architecture this is, once, before any fork: the child only
// loads it. A seccomp filter is inherited by everything the child starts and cannot be
// lifted.
class NoNetworkFilter {
 public:
  NoNetworkFilter() {
    scmp_filter_ctx rules = seccomp_init(SCMP_ACT_ALLOW);
    if (!rules) return;
    // The socket's family, its first argument, is not AF_UNIX.
    scmp_arg_cmp notLocal{};
    notLocal.arg = 0;
    notLocal.op = SCMP_CMP_NE;
    notLocal.datum_a = AF_UNIX;
    const bool made =
        seccomp_attr_set(rules, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(ENOSYS)) == 0 &&
        seccomp_rule_add_array(rules, SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                               &notLocal) == 0 &&
        seccomp_rule_add(rules, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(io_uring_setup), 0) == 0;
    // libseccomp writes the program to a descriptor; a pipe brings it back here (a few
    // dozen steps, far below what a pipe holds before the writer would wait).
    int ends[2];
    if (made && ::pipe2(ends, O_CLOEXEC) == 0) {
      if (seccomp_export_bpf(rules, ends[1]) == 0) {
        ::close(ends[1]);
        ends[1] = -1;
        sock_filter step{};
        ssize_t got = 0;
        while ((got = ::read(ends[0], &step, sizeof step)) == sizeof step) steps_.push_back(step);
        if (got != 0) steps_.clear();
      }
      ::close(ends[0]);
      if (ends[1] >= 0) ::close(ends[1]);
    }
    seccomp_release(rules);
    program_ = {static_cast<unsigned short>(steps_.size()), steps_.data()};
  }
  // None when libseccomp could not make it: the child then refuses to start.
  const sock_fprog* Program() const { return steps_.empty() ? nullptr : &program_; }

 private:
  std::vector<sock_filter> steps_;
  sock_fprog program_{};
};

const NoNetworkFilter& TheNoNetworkFilter() {
  static const NoNetworkFilter filter;
  return filter;
}

// The pipe ends a piped program gets: they become its descriptors 3 and 4, and its standard
// output and error. -1: none, for a program that is only run.
struct ChildEnds {
  int commands = -1;
  int replies = -1;
  int output = -1;
};

// Everything the child needs, made before fork: after it, the child may not allocate.
struct ChildPlan {
  const char* program;
  char* const* argv;
  char* const* environment;
  const char* outputFile;  // null: the caller's
  bool tied;               // waited for: own group, no terminal input, ends with us
  pid_t parent;
  long long userId;
  long long groupId;
  bool noNetwork;
  const sock_fprog* filter;  // with noNetwork; null: libseccomp could not make it
  ChildEnds ends;
};

// Reports errno to the parent through `report` and ends. Async-signal-safe.
[[noreturn]] void ChildFailed(int report) {
  const int error = errno;
  while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// The child between fork and exec. Async-signal-safe calls only.
[[noreturn]] void StartChild(const ChildPlan& plan, int report) {
  if (plan.tied) {
    // A group of its own, so that at the limit everything it started can be ended too.
    if (::setpgid(0, 0) != 0) ChildFailed(report);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, 0) < 0) ChildFailed(report);
    if (input != 0) ::close(input);
  }
  if (plan.ends.commands >= 0) {
    // 3 and 4 may be taken by the pipes themselves: moved out of the way first, in copies
    // that exec closes.
    const int commands = ::fcntl(plan.ends.commands, F_DUPFD_CLOEXEC, 10);
    const int replies = ::fcntl(plan.ends.replies, F_DUPFD_CLOEXEC, 10);
    if (commands < 0 || replies < 0 || ::dup2(commands, 3) < 0 || ::dup2(replies, 4) < 0 ||
        ::dup2(plan.ends.output, 1) < 0 || ::dup2(plan.ends.output, 2) < 0)
      ChildFailed(report);
  }
  if (plan.outputFile) {
    const int output = ::open(plan.outputFile, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (output < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0) ChildFailed(report);
    if (output > 2) ::close(output);
  }
  if (plan.groupId >= 0) {
    if (::setgroups(0, nullptr) != 0) ChildFailed(report);
    const auto group = static_cast<gid_t>(plan.groupId);
    if (::setresgid(group, group, group) != 0) ChildFailed(report);
  }
  if (plan.userId >= 0) {
    const auto user = static_cast<uid_t>(plan.userId);
    if (::setresuid(user, user, user) != 0) ChildFailed(report);
  }
  // Ends with us, however we end; and we may have ended already. After the change of
  // user, which clears it.
  if (plan.tied) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ChildFailed(report);
    if (::getppid() != plan.parent) ::_exit(127);
  }
  if (plan.noNetwork) {
    errno = ENOSYS;
    if (!plan.filter || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, plan.filter) != 0)
      ChildFailed(report);
  }
  // The child starts with no signal blocked, whatever the caller's thread blocks.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(plan.program, plan.argv, plan.environment);
  ChildFailed(report);
}

// Starts the program: its process id, or -1 and `error`.
pid_t Launch(const std::vector<std::string>& argv, const ProcessOptions& options, bool tied,
             const ChildEnds& ends, int& error) {
  error = EINVAL;
  if (argv.empty() || argv[0].empty()) return -1;
  // A bare name is looked for by our own search; a path is taken as it is.
  std::string program = argv[0];
  if (program.find('/') == std::string::npos) {
    const std::optional<std::string> found = FindProgram(program);
    error = ENOENT;
    if (!found) return -1;
    program = *found;
  }
  std::vector<std::string> arguments = argv;
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::vector<std::string> variables = EnvironmentWith(options.environment);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  ChildPlan plan{program.c_str(),
                 pointers.data(),
                 environment.data(),
                 options.outputFile.empty() ? nullptr : options.outputFile.c_str(),
                 tied,
                 ::getpid(),
                 options.userId,
                 options.groupId,
                 options.noNetwork,
                 options.noNetwork ? TheNoNetworkFilter().Program() : nullptr,
                 ends};
  // The child says why exec failed through a pipe that exec itself closes.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return error = errno, -1;
  const pid_t child = ::fork();
  if (child == 0) StartChild(plan, report[1]);
  const int forkError = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return error = forkError, -1;
  }
  // Also here, so that the group exists before anyone signals it.
  if (plan.tied) ::setpgid(child, child);
  ssize_t got = 0;
  int said = 0;
  while ((got = ::read(report[0], &said, sizeof said)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == sizeof said) {
    int status = 0;
    Reap(child, status);
    return error = said, -1;
  }
  error = 0;
  return child;
}

// A descriptor of ours (close-on-exec since its pipe2) that never blocks.
void OwnEnd(int descriptor) {
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

}  // namespace

struct PipedProcess::Parts {
  pid_t child = -1;
  int commands = -1;  // ours to write
  int replies = -1;   // ours to read
  int output = -1;    // ours to read
  bool ended = false;
};

PipedProcess::PipedProcess(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

PipedProcess::~PipedProcess() { (void)End(std::chrono::milliseconds(0)); }

std::unique_ptr<PipedProcess> PipedProcess::Start(const std::vector<std::string>& argv,
                                                  const ProcessOptions& options, int& error) {
  // Made close-on-exec, so that no other program started meanwhile on another thread takes
  // an end with it; the child's own ends lose the flag in dup2.
  int commands[2] = {-1, -1};
  int replies[2] = {-1, -1};
  int output[2] = {-1, -1};
  const auto closeAll = [&] {
    for (int* pipe : {commands, replies, output})
      for (int i = 0; i < 2; ++i)
        if (pipe[i] >= 0) ::close(pipe[i]);
  };
  if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0 ||
      ::pipe2(output, O_CLOEXEC) != 0) {
    error = errno;
    closeAll();
    return nullptr;
  }
  const pid_t child = Launch(argv, options, true, {commands[0], replies[1], output[1]}, error);
  ::close(commands[0]);
  ::close(replies[1]);
  ::close(output[1]);
  commands[0] = replies[1] = output[1] = -1;
  if (child < 0) {
    closeAll();
    return nullptr;
  }
  auto parts = std::make_unique<Parts>();
  parts->child = child;
  parts->commands = commands[1];
  parts->replies = replies[0];
  parts->output = output[0];
  for (const int own : {parts->commands, parts->replies, parts->output}) OwnEnd(own);
  return std::unique_ptr<PipedProcess>(new PipedProcess(std::move(parts)));
}

std::optional<std::size_t> PipedProcess::Send(std::string_view bytes,
                                              std::chrono::milliseconds wait) {
  if (parts_->ended || parts_->commands < 0) return std::nullopt;
  pollfd room{parts_->commands, POLLOUT, 0};
  while (::poll(&room, 1, static_cast<int>(wait.count())) < 0 && errno == EINTR) {
  }
  if (room.revents & (POLLERR | POLLHUP)) return std::nullopt;
  if (!(room.revents & POLLOUT)) return 0;
  // MSG_NOSIGNAL is for sockets only: a pipe whose reader is gone would raise SIGPIPE,
  // so the write goes through send's equivalent for pipes, a blocked signal.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  const ssize_t wrote = ::write(parts_->commands, bytes.data(), bytes.size());
  const int error = errno;
  if (wrote < 0 && error == EPIPE) {
    // The signal it raised is taken back while it is still blocked.
    const timespec none{0, 0};
    ::sigtimedwait(&pipeSignal, nullptr, &none);
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (wrote < 0)
    return error == EAGAIN || error == EINTR ? std::optional<std::size_t>(0) : std::nullopt;
  return static_cast<std::size_t>(wrote);
}

void PipedProcess::KeepOutput(std::string_view bytes) {
  constexpr std::size_t kKept = 64 * 1024;
  output_.append(bytes.substr(0, kKept - std::min(kKept, output_.size())));
}

PipedProcess::Received PipedProcess::Receive(std::string& into, std::chrono::milliseconds wait) {
  if (parts_->ended || parts_->replies < 0) return Received::Closed;
  const auto deadline = Clock::now() + wait;
  char buffer[64 * 1024];
  for (;;) {
    pollfd ends[2] = {{parts_->replies, POLLIN, 0}, {parts_->output, POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const int ready = ::poll(ends, parts_->output >= 0 ? 2 : 1,
                             static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno != EINTR) return Received::Closed;
    // What it prints is drained as it comes, so that it never blocks on a full pipe.
    if (parts_->output >= 0 && ends[1].revents) {
      const ssize_t got = ::read(parts_->output, buffer, sizeof buffer);
      if (got > 0) {
        KeepOutput(std::string_view(buffer, static_cast<std::size_t>(got)));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        ::close(parts_->output);
        parts_->output = -1;
      }
    }
    if (ends[0].revents) {
      const ssize_t got = ::read(parts_->replies, buffer, sizeof buffer);
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return Received::Data;
      }
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) return Received::Closed;
    }
    if (Clock::now() >= deadline) return Received::Nothing;
  }
}

std::optional<ProcessResult> PipedProcess::End(std::chrono::milliseconds grace) {
  if (parts_->ended) return std::nullopt;
  parts_->ended = true;
  for (int* own : {&parts_->commands, &parts_->replies}) {
    if (*own >= 0) ::close(*own);
    *own = -1;
  }
  // Whatever it prints until it ends is kept as well; then the whole group goes, whether
  // its leader ended on its own or not.
  // One read at a time while it runs (a program that never stops printing cannot hold the
  // wait), all that is left once it has gone.
  const auto keepPrinted = [this] {
    char buffer[4096];
    const ssize_t got = parts_->output >= 0 ? ::read(parts_->output, buffer, sizeof buffer) : 0;
    if (got > 0) KeepOutput(std::string_view(buffer, static_cast<std::size_t>(got)));
    return got > 0;
  };
  const ProcessResult result = WaitWithLimit(parts_->child, grace, [&] {
    keepPrinted();
    return false;
  });
  while (keepPrinted()) {
  }
  if (parts_->output >= 0) ::close(parts_->output);
  parts_->output = -1;
  if (result.ending == ProcessResult::Ending::TimedOut) return std::nullopt;
  return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  int error = 0;
  const pid_t child = Launch(argv, options, options.timeLimit.has_value(), {}, error);
  if (child < 0) return {ProcessResult::Ending::NotStarted, error};

  if (options.timeLimit) return WaitWithLimit(child, *options.timeLimit, options.cancelled);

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
