// Win32 body of RunProcess: only Win32-specific code here.

#include <algorithm>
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
