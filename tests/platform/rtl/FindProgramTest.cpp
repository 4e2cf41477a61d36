// The one PATH walk every program the project starts goes through.

#include "platform/rtl/FindProgram.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::PathOf;
using testing_support::TempDir;
using testing_support::WriteProgram;

namespace {

TEST(FindProgram, TakesTheFirstAbsoluteFolderThatHoldsItAndNeverAnEmptyOrRelativeOne) {
  TempDir folder;
  const std::string first = WriteProgram(folder, "one/tool");
  const std::string second = WriteProgram(folder, "two/tool");
  const std::string one = folder.file("one");
  const std::string two = folder.file("two");
  EXPECT_EQ(FindProgramOn("tool", one + ":" + two), first);
  EXPECT_EQ(FindProgramOn("tool", "/nowhere:" + two + "/:" + one), second);
  // The current folder, by every name PATH has for it, is never searched.
  const testing_support::CurrentDirectory inOne(PathOf(one));
  for (const char* path : {"", ":", ".", "./", "one", "::/nowhere"})
    EXPECT_EQ(FindProgramOn("tool", path), std::nullopt) << path;
  EXPECT_EQ(FindProgramOn("one/tool", folder.path().string()), std::nullopt)
      << "a name, not a path";
  // A folder of that name is no program.
  fs::create_directories(PathOf(folder.file("three/tool")));
  EXPECT_EQ(FindProgramOn("tool", folder.file("three") + ":" + two), second);
}

}  // namespace
#endif
