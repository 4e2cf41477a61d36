// The buttons and the check box pressed as the user presses them (BM_CLICK), through the
// notifications the real controls send.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunningProgram.h"
#include "Unit1.h"
#include "support/TempDir.h"

namespace {

using testing_support::CurrentDirectory;
using testing_support::ReadBytes;
using testing_support::TempDir;

class CommandsTest : public testing::Test {
 protected:
  TempDir folder_;
  CurrentDirectory inFolder_{folder_.path()};
  TestPlatform platform_;
};

void Click(const TControl* control) { SendMessageW(WindowOf(control), BM_CLICK, 0, 0); }

TEST_F(CommandsTest, CreateWritesTheWorkingFileInTheCurrentFolderAndOpensIt) {
  PlayWithProgram(platform_, {[this] {
                    // Typed as a user types: the text reaches the document in Windows-1251.
                    SetWindowTextW(WindowOf(Form1->Edit7), L"Курсовая работа");
                    Click(Form1->Button3);
                    const auto working = folder_.path() / "temp.html";
                    ASSERT_TRUE(std::filesystem::exists(working));
                    EXPECT_NE(
                        ReadBytes(working).find("\xCA\xF3\xF0\xF1\xEE\xE2\xE0\xFF \xF0\xE0\xE1\xEE\xF2\xE0"),
                        std::string::npos);
                    EXPECT_TRUE(IsWindowEnabled(WindowOf(Form1->Button4)));
                    EXPECT_TRUE(IsWindowEnabled(WindowOf(Form1->Button5)));
                  }});
  EXPECT_EQ(platform_.Opened, std::vector<std::string>{"temp.html"});
  EXPECT_TRUE(platform_.Errors.empty());
}

TEST_F(CommandsTest, TheCheckBoxSwitchesTheVariantBoxAndItKeepsItsText) {
  PlayWithProgram(platform_, {[] {
                    const HWND box = WindowOf(Form1->CheckBox1);
                    const HWND variant = WindowOf(Form1->Edit11);
                    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
                    ASSERT_TRUE(IsWindowEnabled(variant));
                    SetWindowTextW(variant, L"7");

                    Click(Form1->CheckBox1);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                    EXPECT_FALSE(IsWindowEnabled(variant));
                    EXPECT_EQ(TextOf(variant), L"7");

                    Click(Form1->CheckBox1);
                    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
                    EXPECT_TRUE(IsWindowEnabled(variant));
                  }});
}

}  // namespace
