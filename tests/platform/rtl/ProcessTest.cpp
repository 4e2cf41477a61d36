// Starting a program with a time limit: its exit code, its output in a file, and at the
// limit the end of it and of everything it started.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/rtl/Process.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::CurrentDirectory;
using testing_support::PathOf;
using testing_support::ProcessGone;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::StandInBrowser;
using testing_support::TempDir;

namespace {

TEST(RunProcess, GivesTheExitCodeAndSendsBothOutputsToTheFile) {
  TempDir folder;
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:7");
  ProcessOptions options;
  options.outputFile = folder.file("вывод.log");
  options.timeLimit = 30s;
  const ProcessResult result = RunProcess({StandInBrowser(), "--headless"}, options);
  EXPECT_EQ(result.ending, ProcessResult::Ending::Exited);
  EXPECT_EQ(result.code, 7);
  // Windows' C run-time writes its text streams with CR LF.
  EXPECT_EQ(ReadBytes(PathOf(options.outputFile)).rfind("stand-in: printing failed", 0), 0u);
}

TEST(RunProcess, TheProgramGetsTheCallersEnvironmentWithTheChangesAsked) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  ProcessOptions options;
  options.timeLimit = 30s;
  options.environment = {"ZORBAL_STANDIN=fail:9"};
  EXPECT_EQ(RunProcess({StandInBrowser()}, options).code, 9);
  options.environment.clear();
  EXPECT_EQ(RunProcess({StandInBrowser()}, options).code, 0) << "the caller's own";
}

TEST(RunProcess, AProgramThatIsNotThereIsNotStartedWithTheSystemsError) {
  TempDir folder;
  ProcessOptions options;
  options.timeLimit = 1s;
  const ProcessResult result = RunProcess({folder.file("нет.exe")}, options);
  EXPECT_EQ(result.ending, ProcessResult::Ending::NotStarted);
  EXPECT_EQ(result.code, 2) << "ENOENT and ERROR_FILE_NOT_FOUND alike";
}

TEST(RunProcess, AtTheLimitTheProgramIsEnded) {
  TempDir folder;
  const ScopedEnvironment mode("ZORBAL_STANDIN", "hang");
  const ScopedEnvironment record("ZORBAL_STANDIN_RECORD", folder.file("record.txt"));
  ProcessOptions options;
  // Long enough for the stand-in to start and say who it is on a loaded machine (under Wine
  // a start takes a while), short enough for a test.
  options.timeLimit = 3s;
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult result = RunProcess({StandInBrowser()}, options);
  EXPECT_EQ(result.ending, ProcessResult::Ending::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  const auto run = testing_support::ReadStandInRecord(folder.file("record.txt"));
  ASSERT_NE(run.pid, 0);
  EXPECT_TRUE(ProcessGone(run.pid));
}

#ifndef _WIN32
// What a browser leaves running (its helpers) goes with it, at the limit and at its end.
TEST(RunProcess, WhatTheProgramStartedEndsWithItAtTheLimitAndWhenItEnds) {
  TempDir folder;
  for (const bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "at the limit" : "when it ends");
    const std::string pidFile = folder.file(waits ? "waits" : "ends");
    const std::string script = "sleep 60 & echo $! > '" + pidFile + "'" + (waits ? "; wait" : "");
    ProcessOptions options;
    options.timeLimit = 2s;
    const ProcessResult result = RunProcess({"/bin/sh", "-c", script}, options);
    EXPECT_EQ(result.ending,
              waits ? ProcessResult::Ending::TimedOut : ProcessResult::Ending::Exited);
    // Killed, it is gone as soon as the system has run its end (a loaded machine may take
    // a moment); left alive it would sleep for a minute.
    const long helper = std::stol(ReadBytes(pidFile));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ProcessGone(helper) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(ProcessGone(helper));
  }
}

// A bare name is looked for on PATH by our own search, never in the current folder, and
// started by the path found.
TEST(RunProcess, ABareNameIsFoundOnPathButNeverInTheCurrentFolder) {
  TempDir here;
  TempDir programs;
  const CurrentDirectory inHere(here.path());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:5");
  const std::string name = PathOf(StandInBrowser()).filename().string();
  fs::copy_file(PathOf(StandInBrowser()), here.path() / name);
  ProcessOptions options;
  options.timeLimit = 30s;
  for (const char* path : {":/nowhere", ".:/nowhere", "/nowhere::"}) {
    SCOPED_TRACE(path);
    const ScopedEnvironment onPath("PATH", std::string(path));
    const ProcessResult result = RunProcess({name}, options);
    EXPECT_EQ(result.ending, ProcessResult::Ending::NotStarted);
    EXPECT_EQ(result.code, ENOENT);
  }
  fs::copy_file(PathOf(StandInBrowser()), programs.path() / name);
  const ScopedEnvironment onPath("PATH", ":" + programs.path().string());
  const ProcessResult result = RunProcess({name}, options);
  EXPECT_EQ(result.ending, ProcessResult::Ending::Exited);
  EXPECT_EQ(result.code, 5);
}

// Of every family only a Unix socket: IPv4, IPv6, netlink, packet and vsock are refused with
// EAFNOSUPPORT, as on a system without them.
TEST(RunProcess, WithoutNetworkNoSocketButAUnixOneCanBeMade) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "network");
  ProcessOptions options;
  options.timeLimit = 30s;
  EXPECT_EQ(RunProcess({StandInBrowser()}, options).code, 3) << "the machine's own";
  options.noNetwork = true;
  EXPECT_EQ(RunProcess({StandInBrowser()}, options).code, 0);
  // Nor through anything it starts.
  EXPECT_EQ(RunProcess({"/bin/sh", "-c", "'" + StandInBrowser() + "'"}, options).code, 0);
}

// Whatever the caller's thread blocks or which thread it is, the program ends when the
// caller ends: SIGKILL included.
TEST(RunProcess, AProgramWaitedForEndsWhenTheCallerIsKilled) {
  TempDir folder;
  const std::string record = folder.file("record.txt");
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    ::setenv("ZORBAL_STANDIN", "hang", 1);
    ::setenv("ZORBAL_STANDIN_RECORD", record.c_str(), 1);
    ProcessOptions options;
    options.timeLimit = 120s;
    RunProcess({StandInBrowser()}, options);
    ::_exit(0);
  }
  long pid = 0;
  for (int i = 0; i < 3000 && pid == 0; ++i) {
    std::this_thread::sleep_for(10ms);
    if (fs::exists(record)) pid = testing_support::ReadStandInRecord(record).pid;
  }
  ::kill(caller, SIGKILL);
  int status = 0;
  ::waitpid(caller, &status, 0);
  ASSERT_NE(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!ProcessGone(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(ProcessGone(pid));
}
#endif

}  // namespace
