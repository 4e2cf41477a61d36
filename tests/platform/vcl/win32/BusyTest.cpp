// The window while a PDF is made, on the real Windows front end: it paints and takes no
// input; Esc, the busy box's Cancel or a close ends the step, and the close then comes
// again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunningProgram.h"
#include "Unit1.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CurrentDirectory;
using testing_support::TempDir;

class BusyTest : public testing::Test {
 protected:
  // The order matters: inFolder_ is built from this folder's path, and being declared later it is
  // also destroyed before the folder.
  TempDir folder_;
  CurrentDirectory inFolder_{folder_.path()};
  TestPlatform platform_;
};

// Posted, not sent: the click waits in the queue until BusyPump or the program's own loop takes it
// out, as a real one would.
void Click(HWND button) {
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(BusyTest, OtherInputIsHeldOffAndEscCancels) {
  // Each flag starts at the value the test rejects, so a script that never ran cannot pass.
  bool cancelledByClick = true;
  bool cancelledByEsc = false;
  bool createdWhileBusy = true;
  PlayWithProgram(platform_, {
                                 [&] {
                                   platform_.BeginBusy("Создаётся PDF…");
                                   Click(WindowOf(Form1->Button3));
                                   cancelledByClick = platform_.BusyPump();
                                   // Looked at after the pump has had the click in its queue;
                                   // before it, the file would be missing in any case.
                                   createdWhileBusy = fs::exists(folder_.path() / "temp.html");
                                   // Goes to an edit box of the main window, so Esc has to cancel
                                   // whichever control it is addressed to.
                                   PostMessageW(WindowOf(Form1->Edit10), WM_KEYDOWN, VK_ESCAPE, 0);
                                   cancelledByEsc = platform_.BusyPump();
                                   platform_.EndBusy();
                                   // The same click once the step is over.
                                   Click(WindowOf(Form1->Button3));
                                 },
                                 [] {},
                             });
  EXPECT_FALSE(cancelledByClick);
  EXPECT_FALSE(createdWhileBusy) << "a click went through";
  EXPECT_TRUE(cancelledByEsc);
  // Also proves that the click does create the file when nothing holds it off, which gives the
  // check on createdWhileBusy its meaning.
  EXPECT_TRUE(fs::exists(folder_.path() / "temp.html")) << "input as ever afterwards";
}

TEST_F(BusyTest, TheBoxShowsOnlyAfterASecondAndItsCancelEndsTheStep) {
  HWND early = nullptr;
  HWND box = nullptr;
  std::wstring text;
  bool cancelled = false;
  bool gone = false;
  PlayWithProgram(platform_, {[&] {
                    platform_.BeginBusy("Создаётся PDF…");
                    platform_.BusyPump();
                    early = FindOwnedDialog(platform_.ApplicationHandle());
                    // Just over the second the box waits. The pump that follows is what gives it
                    // the chance to appear.
                    Sleep(1100);
                    platform_.BusyPump();
                    box = FindOwnedDialog(platform_.ApplicationHandle());
                    // Without a box there is nothing to press; the busy state is still ended so
                    // that the program can go on, and the ASSERT_NE below reports the failure.
                    if (!box) return platform_.EndBusy();
                    // Read now, because the box must be gone after EndBusy.
                    text = TextOf(GetDlgItem(box, 0xFFFF));
                    // Sent, so the button has handled the press by the time BusyPump is asked
                    // whether the step was cancelled.
                    SendMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
                    cancelled = platform_.BusyPump();
                    platform_.EndBusy();
                    gone = !IsWindow(box);
                  }});
  EXPECT_EQ(early, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(text, L"Создаётся PDF…");
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(gone);
}

// A control that holds the mouse when the step begins (a button in the middle of its
// click) would take every mouse message, the box's among them: the step begins with the
// capture given up, so the box's Cancel is pressed with the real mouse.
TEST_F(BusyTest, TheBoxTakesTheMouseThoughAControlHeldIt) {
  bool cancelled = false;
  bool boxShown = false;
  PlayWithProgram(platform_, {[&] {
                    SetCapture(WindowOf(Form1->Button3));
                    platform_.BeginBusy("Создаётся PDF…");
                    const ULONGLONG start = GetTickCount64();
                    while (!cancelled && GetTickCount64() - start < 10000) {
                      cancelled = platform_.BusyPump();
                      const HWND box = FindOwnedDialog(platform_.ApplicationHandle());
                      if (box && !boxShown) {
                        boxShown = true;
                        PressWithTheMouse(GetDlgItem(box, IDCANCEL));
                      }
                      Sleep(10);
                    }
                    platform_.EndBusy();
                  }});
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(cancelled) << "the box's Cancel did not get the mouse";
}

TEST_F(BusyTest, ACloseCancelsTheStepFirstAndComesAgainAfterIt) {
  bool stillOpen = false;
  bool cancelled = false;
  bool closeQueued = false;
  PlayWithProgram(platform_, {[&] {
                    platform_.BeginBusy("Создаётся PDF…");
                    // SendMessageW returns only after the window has handled the close, so the
                    // next line sees whether it survived.
                    SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
                    stillOpen = IsWindow(MainWindow()) != FALSE;
                    cancelled = platform_.BusyPump();
                    platform_.EndBusy();
                    MSG message;
                    // Looks only for a WM_CLOSE waiting in the main window's queue, which the one
                    // sent above never entered. PM_NOREMOVE leaves it there for the program's loop
                    // to act on.
                    closeQueued = PeekMessageW(&message, MainWindow(), WM_CLOSE, WM_CLOSE,
                                               PM_NOREMOVE) != FALSE;
                  }});
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(closeQueued);
}

}  // namespace
