// One press of a command's button with the real mouse runs its command once: the button
// down and up, the pointer left on it, also while the command's busy step takes the
// window's messages (the PDF, with the busy box up after a second).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "RunningProgram.h"
#include "Unit1.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
// commdlg.h builds on the types of windows.h.
#include <commdlg.h>
#include <dlgs.h>

namespace {

using testing_support::CurrentDirectory;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;

struct PressCase {
  const char* name;
  TButton* TForm1::*button;
  // The stand-in browser's mode: "pdf" ends the step at once, "hang" holds it until the
  // busy box's Cancel.
  const char* browser;
  // What one run of the command shows.
  int creates;      // working files written and shown (Create, and the one before the others)
  int saveDialogs;  // save dialogs shown
  int busySteps;    // PDFs begun
  int pdfsShown;
};

void PrintTo(const PressCase& row, std::ostream* out) { *out << row.name; }

// What the steps saw while the program ran.
struct Seen {
  int saveDialogs = 0;
  int busyBoxes = 0;
};

// The file-name box of the explorer-style dialog; null for any other box.
HWND FileNameBox(HWND dialog) {
  if (HWND edit = GetDlgItem(dialog, edt1)) return edit;
  return GetDlgItem(dialog, cmb13);
}

class ClickTest : public testing::TestWithParam<PressCase> {
 protected:
  TempDir folder_;
  CurrentDirectory inFolder_{folder_.path()};
  ScopedEnvironment browser_{"ZORBAL_BROWSER", testing_support::StandInBrowser()};
  TestPlatform platform_;
};

// Answers whatever box the command shows, so that a command that ran again shows in the
// counts and never waits for a person: the save dialog gets a PDF's name, the busy box its
// Cancel.
void AnswerBoxes(TestPlatform& platform, const std::wstring& pdfName, Seen& seen) {
  const HWND box = FindOwnedDialog(platform.ApplicationHandle());
  if (!box || !IsWindowEnabled(box)) return;
  if (HWND name = FileNameBox(box)) {
    ++seen.saveDialogs;
    SetWindowTextW(name, pdfName.c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  } else if (HWND cancel = GetDlgItem(box, IDCANCEL)) {
    ++seen.busyBoxes;
    // Pressed by its own message: the pointer stays on the command's button.
    SendMessageW(cancel, BM_CLICK, 0, 0);
  }
}

TEST_P(ClickTest, OnePressRunsTheCommandOnce) {
  const PressCase& row = GetParam();
  const ScopedEnvironment mode("ZORBAL_STANDIN", row.browser);
  const std::wstring pdfName = (folder_.path() / "copy.pdf").wstring();
  Seen seen;
  const auto answer = [&] { AnswerBoxes(platform_, pdfName, seen); };
  const auto shown = [this](const char* file) {
    return std::count(platform_.Opened.begin(), platform_.Opened.end(), file);
  };
  // The command is over once its box is gone and it has done its last visible thing: the
  // busy box cancelled, the PDF shown, or the working file shown.
  const bool heldUntilCancelled = std::string(row.browser) == "hang";
  const auto over = [&] {
    answer();
    if (FindOwnedDialog(platform_.ApplicationHandle())) return false;
    if (heldUntilCancelled) return seen.busyBoxes > 0;
    return row.pdfsShown > 0 ? shown("temp.pdf") > 0 : shown("temp.html") > 0;
  };

  std::vector<Step> steps{[&row] {
    if (row.button != &TForm1::Button3) SendMessageW(WindowOf(Form1->Button3), BM_CLICK, 0, 0);
  }};
  steps.push_back([&row] { PressWithTheMouse(WindowOf(Form1->*row.button)); });
  steps.push_back(Until(over, 10000));
  // A command that repeats does so at once: a second of quiet shows it.
  steps.push_back(Until(
      [&] {
        answer();
        return false;
      },
      1000));
  PlayWithProgram(platform_, steps);

  EXPECT_EQ(shown("temp.html"), row.creates);
  EXPECT_EQ(seen.saveDialogs, row.saveDialogs);
  EXPECT_EQ(platform_.BusySteps, row.busySteps);
  EXPECT_EQ(shown("temp.pdf"), row.pdfsShown);
  EXPECT_TRUE(platform_.Errors.empty()) << platform_.Errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    EachCommand, ClickTest,
    testing::Values(
        PressCase{"Create", &TForm1::Button3, "pdf", 1, 0, 0, 0},
        // The dialog answered with a PDF's name: the PDF's busy step, cancelled from its box.
        PressCase{"SaveAsPdf", &TForm1::Button4, "hang", 1, 1, 1, 0},
        PressCase{"PrintCancelledFromTheBusyBox", &TForm1::Button5, "hang", 1, 0, 1, 0},
        PressCase{"Print", &TForm1::Button5, "pdf", 1, 0, 1, 1}),
    [](const testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

}  // namespace
