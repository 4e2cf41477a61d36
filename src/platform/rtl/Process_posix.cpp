// POSIX body of RunProcess: only code for POSIX systems here.
//
// fork and exec rather than posix_spawn: a program waited for must end when we end,
// SIGKILL included, and only the child itself can ask for that (PR_SET_PDEATHSIG),
// between fork and exec. The child runs only async-signal-safe calls there.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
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

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#endif

// socket(AF_INET or AF_INET6, ...) fails with EAFNOSUPPORT, as on a system without IP;
// io_uring, which can make sockets of its own, is not there; system calls of another
// architecture's table (a 32-bit entry, x32) are refused, so none of them goes round it.
// Kept by everything the program starts: a seccomp filter is inherited and cannot be
// lifted.
#ifdef __x86_64__
constexpr unsigned kForeignCalls = 0x40000000;  // __X32_SYSCALL_BIT
#else
constexpr unsigned kForeignCalls = 0xFFFFFFFF;
#endif
const sock_filter kNoNetworkFilter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kForeignCalls, 6, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 5, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET, 2, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET6, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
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
  const sock_fprog* noNetwork;  // null: the network stays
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
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, plan.noNetwork) != 0)
      ChildFailed(report);
  }
  // The child starts with no signal blocked, whatever the caller's thread blocks.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(plan.program, plan.argv, plan.environment);
  ChildFailed(report);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty() || argv[0].empty()) return {ProcessResult::Ending::NotStarted, EINVAL};
  // A bare name is looked for by our own search; a path is taken as it is.
  std::string program = argv[0];
  if (program.find('/') == std::string::npos) {
    const std::optional<std::string> found = FindProgram(program);
    if (!found) return {ProcessResult::Ending::NotStarted, ENOENT};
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

  const sock_fprog filter{static_cast<unsigned short>(std::size(kNoNetworkFilter)),
                          const_cast<sock_filter*>(kNoNetworkFilter)};
  const ChildPlan plan{program.c_str(),
                       pointers.data(),
                       environment.data(),
                       options.outputFile.empty() ? nullptr : options.outputFile.c_str(),
                       options.timeLimit.has_value(),
                       ::getpid(),
                       options.userId,
                       options.groupId,
                       options.noNetwork ? &filter : nullptr};
  // The child says why exec failed through a pipe that exec itself closes.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {ProcessResult::Ending::NotStarted, errno};
  const pid_t child = ::fork();
  if (child == 0) StartChild(plan, report[1]);
  const int forkError = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return {ProcessResult::Ending::NotStarted, forkError};
  }
  // Also here, so that the group exists before anyone signals it.
  if (plan.tied) ::setpgid(child, child);
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == sizeof error) {
    int status = 0;
    Reap(child, status);
    return {ProcessResult::Ending::NotStarted, error};
  }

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
