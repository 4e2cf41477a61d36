#pragma once
// Test support for the PDF writer: the stand-in browser (StandInBrowser.cpp), what it
// recorded, and environment variables set for one test.

#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testing_support {

// The stand-in's path as the program's own calls take it (a Z: path under Wine).
std::string StandInBrowser();

// What the stand-in recorded in `record`: its arguments and its process id (0 when none).
struct StandInRun {
  std::string commandLine;  // Windows only: the raw command line
  std::vector<std::string> arguments;
  long pid = 0;
  long uid = -1;  // POSIX only: the user it ran as
};
StandInRun ReadStandInRecord(const std::string& record);

// Whether the process `pid` has ended.
bool ProcessGone(long pid);

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value);
  std::string name_;
  std::optional<std::string> saved_;
};

// Where the stand-in records its runs for one test (ZORBAL_STANDIN_RECORD): `file`, in a
// folder of the test's own. As root the program runs the browser under an id of its own,
// and the stand-in writes the record as that id: the folder is then open to everyone.
class StandInRecord {
 public:
  StandInRecord();

  TempDir folder;
  const std::string file = folder.file("record.txt");

 private:
  ScopedEnvironment recording_{"ZORBAL_STANDIN_RECORD", file};
};

}  // namespace testing_support
