#pragma once
// Test support for the PDF writer: the stand-in browser (StandInBrowser.cpp), what it
// recorded, and environment variables set for one test.

#include <optional>
#include <string>
#include <vector>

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

}  // namespace testing_support
