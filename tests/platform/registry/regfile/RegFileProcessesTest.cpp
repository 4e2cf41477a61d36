// Running copies of the program against one settings file: killed in the middle of a
// store step, or storing at the same moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "support/TempDir.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr const char* kKey = "software\\Zorbal";
const char* const kNames[] = {"Main",  "Vuz",    "Depart", "name", "remark", "student",
                              "group", "prepod", "sity",   "year", "variant"};

// The store step of the settings, with every text marked by `mark`.
template <typename AfterEachWrite>
void StoreStep(const std::string& file, const std::string& mark, AfterEachWrite afterEach) {
  RegFileRegistryApi api(file);
  TRegistry reg(api);
  reg.OpenKey(kKey, true);
  for (const char* name : kNames) {
    reg.WriteString(name, std::string(name) + " " + mark);
    afterEach();
  }
  for (const char* name : {"sex-student", "type-group", "sex-prepod"}) {
    reg.WriteInteger(name, mark[0]);
    afterEach();
  }
  reg.CloseKey();
}

// A child process that runs `body` and exits 0, or 1 when it raised.
template <typename Body>
pid_t Spawn(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 0;
    try {
      body();
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RegFileProcessesTest, AStoreKilledAnywhereLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  // Every state the file may be in: as before the step, and as after it. The step's
  // writes reach the file together at its close, so there is nothing in between.
  const std::string reference = dir.file("reference/zorbal/registry.reg");
  StoreStep(reference, "old", [] {});
  const std::string before = ReadBytes(reference);
  std::set<std::string> states = {before};
  const auto started = std::chrono::steady_clock::now();
  StoreStep(reference, "new", [&] { states.insert(ReadBytes(reference)); });
  const auto stepTime = std::chrono::steady_clock::now() - started;
  states.insert(ReadBytes(reference));
  ASSERT_EQ(states.size(), 2u);

  const std::string file = dir.file("config/zorbal/registry.reg");
  StoreStep(file, "old", [] {});
  ASSERT_EQ(ReadBytes(file), before);

  std::mt19937 random(20240601);
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(stepTime) * 3 / 2;
  std::uniform_int_distribution<long> delay(0, longest.count());
  std::set<std::string> seen;
  for (int run = 0; run < 300; ++run) {
    WriteBytes(file, before);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = Spawn([&] {
      ::close(ready[0]);
      const char go = 1;
      if (::write(ready[1], &go, 1) != 1) throw std::runtime_error("pipe");
      StoreStep(file, "new", [] {});
    });
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const std::string after = ReadBytes(file);
    ASSERT_TRUE(states.count(after) == 1) << "run " << run << " left:\n" << after;
    seen.insert(after);
  }
  // The kills landed before the step's replace and after it, not always on one side.
  EXPECT_EQ(seen, states);
  // A copy that died holding the lock or leaving its temporary file stops no one.
  StoreStep(file, "new", [] {});
  EXPECT_EQ(states.count(ReadBytes(file)), 1u);
}

TEST(RegFileProcessesTest, CopiesStoringAtOnceKeepEveryOnesValues) {
  TempDir dir;
  const std::string file = dir.file("zorbal/registry.reg");
  constexpr int kCopies = 3;
  constexpr int kRounds = 10;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int copy = 0; copy < kCopies; ++copy) {
    children.push_back(Spawn([&, copy] {
      ::close(start[1]);
      char go = 0;
      if (::read(start[0], &go, 1) != 0) throw std::runtime_error("pipe");
      for (int round = 0; round < kRounds; ++round) {
        RegFileRegistryApi api(file);
        TRegistry reg(api);
        reg.OpenKey(kKey, true);
        for (int value = 0; value < 5; ++value) {
          reg.WriteString("copy" + std::to_string(copy) + "-" + std::to_string(value),
                          "round " + std::to_string(round));
        }
        reg.WriteString("shared", "copy " + std::to_string(copy));
        reg.CloseKey();
      }
    }));
  }
  ::close(start[0]);
  ::close(start[1]);  // every copy starts now
  for (const pid_t child : children) EXPECT_EQ(ExitStatus(child), 0);

  RegFileRegistryApi api(file);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  for (int copy = 0; copy < kCopies; ++copy) {
    for (int value = 0; value < 5; ++value) {
      EXPECT_EQ(reg.ReadString("copy" + std::to_string(copy) + "-" + std::to_string(value)),
                "round " + std::to_string(kRounds - 1));
    }
  }
  const std::string shared = reg.ReadString("shared");
  EXPECT_TRUE(shared == "copy 0" || shared == "copy 1" || shared == "copy 2") << shared;
}

}  // namespace
