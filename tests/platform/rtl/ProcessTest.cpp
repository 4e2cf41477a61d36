// Starting a program with a time limit: its exit code, its output in a file, and at the
// limit the end of it and of everything it started.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/rtl/Process.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;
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
#endif

}  // namespace
