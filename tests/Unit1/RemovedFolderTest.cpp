// The working folder removed while the program runs (Linux: Windows keeps a program's
// current folder from being removed): the Create command and the print button meet a
// missing folder, and say so as the file rules do for one, with code 3.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "support/StandIn.h"

namespace fs = std::filesystem;
using testing_support::ScopedEnvironment;
using testing_support::StandInRecord;
using testing_support::StandInBrowser;

namespace {

#ifndef _WIN32
class RemovedFolder : public Form1Window {
 protected:
  void RemoveWorkingFolder() { ASSERT_TRUE(fs::remove_all(folder.path()) > 0); }

  StandInRecord records_;
  ScopedEnvironment browser_{"ZORBAL_BROWSER", StandInBrowser()};
  ScopedEnvironment mode_{"ZORBAL_STANDIN", "pdf"};
};

TEST_F(RemovedFolder, CreateAndThePrintButtonGiveInvalidFilename) {
  ASSERT_TRUE(User(*Form1->Button3).Click());
  ASSERT_TRUE(Errors().empty()) << Errors()[0];
  RemoveWorkingFolder();

  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid filename."});
  ASSERT_TRUE(User(*Form1->Button5).Click());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Invalid filename.", "Invalid filename."}));
}
#endif

}  // namespace
