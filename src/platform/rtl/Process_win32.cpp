// Win32 body of RunProcess: only Win32-specific code here.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Process.h"
#include "platform/rtl/ScopedHandle.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace {

// A kernel handle (a process, a thread, a job, the output file), closed once. The calls
// that make them tell a failure by NULL or by INVALID_HANDLE_VALUE: neither is a handle.
struct KernelHandleTraits {
  using handle_type = HANDLE;
  static HANDLE Invalid() { return nullptr; }
  static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { CloseHandle(handle); }
};
using Handle = ScopedHandle<KernelHandleTraits>;

ProcessResult NotStarted() {
  return {ProcessResult::Ending::NotStarted, static_cast<int>(GetLastError())};
}

// A job that ends every process in it when its last handle closes: the program and
// whatever it starts end together, at the time limit and when this function returns.
Handle KillingJob() {
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

// The caller's environment block with `changes` ("NAME=value") set over it; empty when
// there is nothing to change, for the caller's own.
std::wstring EnvironmentWith(const std::vector<std::string>& changes) {
  if (changes.empty()) return {};
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* variable = strings; *variable; variable += wcslen(variable) + 1) {
      const std::wstring entry = variable;
      // Names compare without regard to case; "=C:" style entries keep their leading '='.
      const std::wstring name = entry.substr(0, entry.find(L'=', 1) + 1);
      bool replaced = false;
      for (const std::string& change : changes) {
        const std::wstring wide = Widen(change);
        replaced = replaced ||
                   (wide.size() >= name.size() &&
                    CompareStringOrdinal(wide.c_str(), static_cast<int>(name.size()), name.c_str(),
                                         static_cast<int>(name.size()), TRUE) == CSTR_EQUAL);
      }
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const std::string& change : changes) block.append(Widen(change)).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty()) return {ProcessResult::Ending::NotStarted, ERROR_INVALID_PARAMETER};
  const std::wstring program = Widen(argv[0]);
  std::wstring commandLine = Widen(WindowsCommandLine(argv));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  Handle output;
  if (!options.outputFile.empty()) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    output = Handle(CreateFileW(Widen(options.outputFile).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output) return NotStarted();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
  }

  // Suspended until it is in its job, so nothing it starts can escape the job.
  const DWORD flags =
      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | (options.timeLimit ? CREATE_SUSPENDED : 0);
  std::wstring environment = EnvironmentWith(options.environment);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE,
                      flags, environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                      &started)) {
    return NotStarted();
  }
  const Handle process(started.hProcess);
  const Handle thread(started.hThread);
  if (!options.timeLimit) return {ProcessResult::Ending::LeftRunning, 0};

  const Handle job = KillingJob();
  // Without a job (a system that refuses nesting) only the program itself can be ended.
  const bool inJob = job && AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());

  // Short waits while someone asks to be asked (a window's cancel button), one wait
  // otherwise.
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(options.timeLimit->count());
  bool stopped = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD wait = options.cancelled ? std::min<DWORD>(left, 10) : left;
    if (WaitForSingleObject(process.get(), wait) != WAIT_TIMEOUT) break;
    stopped = options.cancelled && options.cancelled();
    if (stopped || GetTickCount64() >= deadline) {
      if (inJob) {
        TerminateJobObject(job.get(), 1);
      } else {
        TerminateProcess(process.get(), 1);
      }
      WaitForSingleObject(process.get(), INFINITE);
      return {stopped ? ProcessResult::Ending::Cancelled : ProcessResult::Ending::TimedOut, 0};
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return {ProcessResult::Ending::Exited, static_cast<int>(code)};
}

struct PipedProcess::Parts {
  Handle process;
  Handle job;
  Handle commands;  // ours to write
  Handle replies;   // ours to read
  Handle output;    // ours to read
  bool ended = false;
};

namespace {

// A pipe whose one end (`childEnd`, the read end when `childReads`) the program inherits.
bool MakePipe(Handle& ours, Handle& childEnd, bool childReads) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // Room for a whole page and more, so that a write to a program that is busy elsewhere
  // does not wait for it.
  if (!CreatePipe(&read, &write, &inherited, 1 << 20)) return false;
  ours = Handle(childReads ? write : read);
  childEnd = Handle(childReads ? read : write);
  return SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// How many bytes wait in a pipe of ours; none once its other end is closed.
std::optional<DWORD> Waiting(HANDLE pipe) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return std::nullopt;
  return available;
}

}  // namespace

PipedProcess::PipedProcess(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

PipedProcess::~PipedProcess() { (void)End(std::chrono::milliseconds(0)); }

std::unique_ptr<PipedProcess> PipedProcess::Start(const std::vector<std::string>& argv,
                                                  const ProcessOptions& options, int& error) {
  error = ERROR_INVALID_PARAMETER;
  if (argv.empty()) return nullptr;
  auto parts = std::make_unique<Parts>();
  Handle commandsEnd, repliesEnd, outputEnd;
  if (!MakePipe(parts->commands, commandsEnd, true) ||
      !MakePipe(parts->replies, repliesEnd, false) || !MakePipe(parts->output, outputEnd, false)) {
    error = static_cast<int>(GetLastError());
    return nullptr;
  }
  std::vector<std::string> arguments = argv;
  // Handle values are small numbers, the same in the program as here once inherited.
  arguments.push_back(options.pipesArgument +
                      std::to_string(reinterpret_cast<std::uintptr_t>(commandsEnd.get())) + "," +
                      std::to_string(reinterpret_cast<std::uintptr_t>(repliesEnd.get())));
  const std::wstring program = Widen(arguments[0]);
  std::wstring commandLine = Widen(WindowsCommandLine(arguments));

  // Only these three handles are inherited, whatever else of ours is inheritable.
  HANDLE inherited[] = {commandsEnd.get(), repliesEnd.get(), outputEnd.get()};
  SIZE_T listSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<char> listSpace(listSize);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listSpace.data());
  const bool listed = InitializeProcThreadAttributeList(list, 1, 0, &listSize) &&
                      UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                inherited, sizeof inherited, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nullptr;
  startup.StartupInfo.hStdOutput = outputEnd.get();
  startup.StartupInfo.hStdError = outputEnd.get();
  startup.lpAttributeList = listed ? list : nullptr;

  // Suspended until it is in its job, so nothing it starts can escape the job.
  const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED |
                      (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
  std::wstring environment = EnvironmentWith(options.environment);
  PROCESS_INFORMATION started{};
  const BOOL made = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   flags, environment.empty() ? nullptr : environment.data(),
                                   nullptr, &startup.StartupInfo, &started);
  error = static_cast<int>(GetLastError());
  if (listed) DeleteProcThreadAttributeList(list);
  if (!made) return nullptr;
  parts->process = Handle(started.hProcess);
  const Handle thread(started.hThread);
  parts->job = KillingJob();
  // Without a job (a system that refuses nesting) only the program itself can be ended.
  if (parts->job && !AssignProcessToJobObject(parts->job.get(), parts->process.get()))
    parts->job.reset();
  ResumeThread(thread.get());
  error = 0;
  return std::unique_ptr<PipedProcess>(new PipedProcess(std::move(parts)));
}

std::optional<std::size_t> PipedProcess::Send(std::string_view bytes, std::chrono::milliseconds) {
  if (parts_->ended || !parts_->commands) return std::nullopt;
  // An anonymous pipe has no wait for room: the write blocks until the program has read
  // enough, in pieces small enough for the pipe's own buffer.
  const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 4096));
  DWORD wrote = 0;
  if (!WriteFile(parts_->commands.get(), bytes.data(), piece, &wrote, nullptr)) return std::nullopt;
  return wrote;
}

void PipedProcess::KeepOutput(std::string_view bytes) {
  constexpr std::size_t kKept = 64 * 1024;
  output_.append(bytes.substr(0, kKept - std::min(kKept, output_.size())));
}

PipedProcess::Received PipedProcess::Receive(std::string& into, std::chrono::milliseconds wait) {
  if (parts_->ended || !parts_->replies) return Received::Closed;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait.count());
  char buffer[64 * 1024];
  for (;;) {
    // What it prints is drained as it comes, so that it never blocks on a full pipe.
    if (parts_->output) {
      const std::optional<DWORD> printed = Waiting(parts_->output.get());
      DWORD got = 0;
      if (!printed) {
        parts_->output.reset();
      } else if (*printed > 0 &&
                 ReadFile(parts_->output.get(), buffer, std::min<DWORD>(*printed, sizeof buffer),
                          &got, nullptr)) {
        KeepOutput(std::string_view(buffer, got));
      }
    }
    const std::optional<DWORD> waiting = Waiting(parts_->replies.get());
    if (!waiting) return Received::Closed;
    if (*waiting > 0) {
      DWORD got = 0;
      if (!ReadFile(parts_->replies.get(), buffer, std::min<DWORD>(*waiting, sizeof buffer), &got,
                    nullptr))
        return Received::Closed;
      into.append(buffer, got);
      return Received::Data;
    }
    if (GetTickCount64() >= deadline) return Received::Nothing;
    // No wait on an anonymous pipe's data: look again soon.
    if (WaitForSingleObject(parts_->process.get(), 2) == WAIT_OBJECT_0 &&
        Waiting(parts_->replies.get()).value_or(0) == 0)
      return Received::Closed;
  }
}

std::optional<ProcessResult> PipedProcess::End(std::chrono::milliseconds grace) {
  if (parts_->ended) return std::nullopt;
  parts_->ended = true;
  parts_->commands.reset();
  parts_->replies.reset();
  const bool ended = WaitForSingleObject(parts_->process.get(),
                                         static_cast<DWORD>(grace.count())) == WAIT_OBJECT_0;
  if (parts_->job) {
    TerminateJobObject(parts_->job.get(), 1);
  } else if (!ended) {
    TerminateProcess(parts_->process.get(), 1);
  }
  WaitForSingleObject(parts_->process.get(), INFINITE);
  if (parts_->output) {
    char buffer[4096];
    for (std::optional<DWORD> printed = Waiting(parts_->output.get()); printed && *printed > 0;
         printed = Waiting(parts_->output.get())) {
      DWORD got = 0;
      if (!ReadFile(parts_->output.get(), buffer, std::min<DWORD>(*printed, sizeof buffer), &got,
                    nullptr))
        break;
      KeepOutput(std::string_view(buffer, got));
    }
    parts_->output.reset();
  }
  if (!ended) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(parts_->process.get(), &code);
  return ProcessResult{ProcessResult::Ending::Exited, static_cast<int>(code)};
}
