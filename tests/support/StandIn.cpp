#include "support/StandIn.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/TempDir.h"

#ifdef _WIN32
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
#else
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace testing_support {

std::string StandInBrowser() {
#ifdef _WIN32
  std::string path = ZORBAL_STANDIN;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
#else
  return ZORBAL_STANDIN;
#endif
}

StandInRun ReadStandInRecord(const std::string& record) {
  StandInRun run;
  std::istringstream in(ReadBytes(PathOf(record)));
  std::string line;
  while (std::getline(in, line)) {
    // Searching from position 0 tests the prefix alone, so "arg pid 7" is the argument "pid 7" and
    // leaves run.pid as it was.
    if (line.rfind("line ", 0) == 0) run.commandLine = line.substr(5);
    if (line.rfind("arg ", 0) == 0) run.arguments.push_back(line.substr(4));
    if (line.rfind("pid ", 0) == 0) run.pid = std::stol(line.substr(4));
    if (line.rfind("uid ", 0) == 0) run.uid = std::stol(line.substr(4));
  }
  return run;
}

bool ProcessGone(long pid) {
#ifdef _WIN32
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return true;
  // A zero timeout polls the process without waiting for it.
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
#else
  // Signal 0 delivers nothing; it only asks whether the pid can be signalled.
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
  // Ended but not yet reaped by whoever inherited it: a zombie ("Z") has ended too.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may itself hold ")", so the last one counts: in "7 (a) b) Z 1" the state
  // letter stands two characters after it.
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
#endif
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
#ifdef _WIN32
  wchar_t old[4096] = {};
  if (GetEnvironmentVariableW(Widen(name_).c_str(), old, 4096) > 0) saved_ = Narrow(old);
#else
  // Copied into saved_ before Set runs, as setenv may invalidate the pointer from getenv.
  if (const char* old = std::getenv(name_.c_str())) saved_ = old;
#endif
  Set(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { Set(name_, saved_); }

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(Widen(name).c_str(), value ? Widen(*value).c_str() : nullptr);
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

StandInRecord::StandInRecord() {
#ifndef _WIN32
  if (::geteuid() == 0) std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
#endif
}

}  // namespace testing_support
