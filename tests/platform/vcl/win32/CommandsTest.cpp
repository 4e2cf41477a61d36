// The buttons and the check box pressed as the user presses them (BM_CLICK), through the
// notifications the real controls send.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunningProgram.h"
#include "Unit1.h"
#include "platform/rtl/Utf16.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

namespace {

using testing_support::CurrentDirectory;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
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
                    EXPECT_NE(ReadBytes(working).find(
                                  "\xCA\xF3\xF0\xF1\xEE\xE2\xE0\xFF \xF0\xE0\xE1\xEE\xF2\xE0"),
                              std::string::npos);
                    EXPECT_TRUE(IsWindowEnabled(WindowOf(Form1->Button4)));
                    EXPECT_TRUE(IsWindowEnabled(WindowOf(Form1->Button5)));
                  }});
  EXPECT_EQ(platform_.Opened, std::vector<std::string>{"temp.html"});
  EXPECT_TRUE(platform_.Errors.empty());
}

// The print button: the page as a PDF beside the working file (by the stand-in browser),
// handed to the shell to show.
TEST_F(CommandsTest, PrintWritesThePdfBesideTheWorkingFileAndOpensIt) {
  const TempDir records;
  const ScopedEnvironment browser("ZORBAL_BROWSER", testing_support::StandInBrowser());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const ScopedEnvironment recording("ZORBAL_STANDIN_RECORD", records.file("record.txt"));
  PlayWithProgram(platform_, {[] {
                    Click(Form1->Button3);
                    Click(Form1->Button5);
                  }});
  EXPECT_TRUE(platform_.Errors.empty()) << platform_.Errors.front();
  EXPECT_EQ(platform_.Opened, (std::vector<std::string>{"temp.html", "temp.pdf"}));
  EXPECT_EQ(ReadBytes(folder_.path() / "temp.pdf").rfind("%PDF-", 0), 0u);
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

// Logging off asks the window the same question as its close box: the values are stored
// at once and the answer lets the session end.
std::wstring StoredHeading() {
  const std::wstring key = Widen(TestPlatform::kRegistryRoot) + L"\\software\\Zorbal";
  wchar_t stored[64] = {};
  DWORD size = sizeof stored;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Main", RRF_RT_REG_SZ, nullptr, stored,
                   &size) != ERROR_SUCCESS) {
    return L"(none)";
  }
  return stored;
}

TEST_F(CommandsTest, SessionEndStoresTheValuesAndLetsTheSessionEnd) {
  PlayWithProgram(platform_, {[] {
                    SetWindowTextW(WindowOf(Form1->Edit10), L"Отчёт по практике");
                    ASSERT_EQ(StoredHeading(), L"(none)");
                    EXPECT_EQ(SendMessageW(MainWindow(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
                              TRUE);
                    EXPECT_EQ(StoredHeading(), L"Отчёт по практике");
                  }});
}

// The common dialogs are loaded when Save first needs them; a system that cannot load
// them gets the error box, and the window goes on.
TEST(SaveCommandWithoutDialogs, AFailedLoadIsShownAsAnErrorAndTheWindowGoesOn) {
  TempDir folder;
  CurrentDirectory inFolder{folder.path()};
  TestPlatform platform(L"zorbal-no-such-library.dll");
  PlayWithProgram(platform, {[&] {
                    Click(Form1->Button3);
                    Click(Form1->Button4);
                    // ERROR_MOD_NOT_FOUND
                    EXPECT_EQ(platform.Errors,
                              std::vector<std::string>{
                                  "Cannot load zorbal-no-such-library.dll, error 126."});
                    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
                    Click(Form1->Button3);  // the other commands still work
                  }});
  EXPECT_EQ(platform.Opened, (std::vector<std::string>{"temp.html", "temp.html"}));
  EXPECT_EQ(platform.Errors.size(), 1u);
}

}  // namespace
