// The error box and the save dialog as the system shows them: owned by the application
// window, every other window of the program disabled while they are open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunningProgram.h"
#include "Unit1.h"
#include "platform/rtl/Utf16.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
// commdlg.h builds on the types of windows.h.
#include <commdlg.h>
#include <dlgs.h>

namespace {

namespace fs = std::filesystem;
using testing_support::CurrentDirectory;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;

class ModalTest : public testing::Test {
 protected:
  TempDir folder_;
  CurrentDirectory inFolder_{folder_.path()};
  TestPlatform platform_;
};

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
  reinterpret_cast<std::wstring*>(texts)->append(TextOf(child)).append(L"\n");
  return TRUE;
}

TEST_F(ModalTest, TheErrorBoxIsOwnedByTheApplicationAndDisablesTheWindow) {
  bool looked = false;
  bool enabledAfter = false;
  PlayWithProgram(platform_, {
                                 [this, &enabledAfter] {
                                   platform_.ShowRealErrorBox("Zorbal v. 1.3.", "File not found.");
                                   enabledAfter = IsWindowEnabled(MainWindow()) != FALSE;
                                 },
                                 [this, &looked] {
                                   const HWND box = FindOwnedDialog(platform_.ApplicationHandle());
                                   ASSERT_NE(box, nullptr);
                                   looked = true;
                                   EXPECT_EQ(TextOf(box), L"Zorbal v. 1.3.");
                                   std::wstring texts;
                                   EnumChildWindows(box, &CollectText,
                                                    reinterpret_cast<LPARAM>(&texts));
                                   EXPECT_NE(texts.find(L"File not found."), std::wstring::npos)
                                       << Narrow(texts);
                                   EXPECT_FALSE(IsWindowEnabled(MainWindow()));
                                   PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 },
                             });
  EXPECT_TRUE(looked);
  EXPECT_TRUE(enabledAfter);
}

// The file-name box of the explorer-style dialog.
HWND FileNameBox(HWND dialog) {
  if (HWND edit = GetDlgItem(dialog, edt1)) return edit;
  return GetDlgItem(dialog, cmb13);
}

struct DialogSeen {
  bool open = false;
  std::wstring title;
  std::wstring proposal;
  RECT frame{};
  bool mainDisabled = false;
};

// Presses "Сохранить в HTML"; the next step finds the dialog, notes what it shows and
// answers it with `fileName` (OK) or with Cancel when `fileName` is empty.
std::vector<Step> SaveThrough(TestPlatform& platform, DialogSeen& seen,
                              const std::wstring& fileName) {
  return {
      [] {
        SetWindowTextW(WindowOf(Form1->Edit7), L"Курсовая");
        SendMessageW(WindowOf(Form1->Button3), BM_CLICK, 0, 0);
        SendMessageW(WindowOf(Form1->Button4), BM_CLICK, 0, 0);
      },
      [&platform, &seen, fileName] {
        const HWND dialog = FindOwnedDialog(platform.ApplicationHandle());
        ASSERT_NE(dialog, nullptr);
        seen.open = true;
        seen.title = TextOf(dialog);
        seen.proposal = TextOf(FileNameBox(dialog));
        GetWindowRect(dialog, &seen.frame);
        seen.mainDisabled = !IsWindowEnabled(MainWindow());
        if (fileName.empty()) {
          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } else {
          SetWindowTextW(FileNameBox(dialog), fileName.c_str());
          PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
      },
  };
}

TEST_F(ModalTest,
       TheSaveDialogProposesTheWorkNameSitsCentredAndSavesWithoutMovingTheCurrentFolder) {
  fs::create_directory(folder_.path() / "copies");
  DialogSeen seen;
  const auto target = folder_.path() / "copies" / "saved.html";
  PlayWithProgram(platform_, SaveThrough(platform_, seen, target.wstring()));

  ASSERT_TRUE(seen.open);
  EXPECT_EQ(seen.proposal, L"Курсовая");
  EXPECT_TRUE(seen.title == L"Save As" || seen.title == L"Сохранить как")
      << "the system's own title";
  EXPECT_TRUE(seen.mainDisabled);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& screen = monitor.rcMonitor;
  const LONG width = seen.frame.right - seen.frame.left;
  const LONG height = seen.frame.bottom - seen.frame.top;
  EXPECT_EQ(seen.frame.left, screen.left + (screen.right - screen.left - width) / 2);
  EXPECT_EQ(seen.frame.top, screen.top + (screen.bottom - screen.top - height) / 3);

  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(ReadBytes(target), ReadBytes(folder_.path() / "temp.html"));
  EXPECT_EQ(fs::current_path(), folder_.path());
  EXPECT_TRUE(platform_.Errors.empty());
}

// The user picks the second file type in the dialog's own list and types a name without
// an extension: the name gets ".pdf", the component reads the type back, and the Save
// command writes the PDF (by the stand-in browser, chosen as a user would).
TEST_F(ModalTest, ThePdfTypeChosenInTheDialogGetsItsExtensionAndWritesThePdf) {
  testing_support::TempDir records;
  const ScopedEnvironment browser("ZORBAL_BROWSER", testing_support::StandInBrowser());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const ScopedEnvironment recording("ZORBAL_STANDIN_RECORD", records.file("record.txt"));
  std::wstring types;
  PlayWithProgram(
      platform_, {
                     [] {
                       SetWindowTextW(WindowOf(Form1->Edit7), L"Курсовая");
                       SendMessageW(WindowOf(Form1->Button3), BM_CLICK, 0, 0);
                       SendMessageW(WindowOf(Form1->Button4), BM_CLICK, 0, 0);
                     },
                     [this, &types] {
                       const HWND dialog = FindOwnedDialog(platform_.ApplicationHandle());
                       ASSERT_NE(dialog, nullptr);
                       const HWND list = GetDlgItem(dialog, cmb1);
                       ASSERT_NE(list, nullptr);
                       for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
                         wchar_t item[128] = {};
                         SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                      reinterpret_cast<LPARAM>(item));
                         types.append(item).append(L"\n");
                       }
                       // As the list tells its dialog when the user picks an item
                       // with the mouse: the choice made, then the change.
                       SendMessageW(list, CB_SETCURSEL, 1, 0);
                       for (const int code : {CBN_SELENDOK, CBN_SELCHANGE}) {
                         SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, static_cast<WORD>(code)),
                                      reinterpret_cast<LPARAM>(list));
                       }
                       const std::wstring name = (folder_.path() / L"копия").wstring();
                       SetWindowTextW(FileNameBox(dialog), name.c_str());
                       PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                     },
                 });

  EXPECT_EQ(types, L"HTML документ\nPDF документ (A4, для печати)\nДокумент Word\n");
  EXPECT_TRUE(platform_.Errors.empty()) << platform_.Errors.front();
  const auto pdf = folder_.path() / L"копия.pdf";
  std::string present;
  for (const auto& entry : fs::directory_iterator(folder_.path()))
    present += Narrow(entry.path().filename().wstring()) + " ";
  ASSERT_TRUE(fs::exists(pdf)) << present;
  EXPECT_EQ(ReadBytes(pdf).rfind("%PDF-", 0), 0u);
  // The print sheet first in the copy's style element.
  const std::string page = ReadBytes(records.path() / "record.txt.page");
  EXPECT_EQ(page.find("@page{size:A4;"), page.find("<style>") + 7);
}

// Presses Create and Save; in the dialog picks file type `type` (0 is the first) as the
// list tells its dialog of a pick, and confirms `name`.
std::vector<Step> SaveAs(TestPlatform& platform, int type, const std::wstring& name) {
  return {
      [] {
        SetWindowTextW(WindowOf(Form1->Edit7), L"Курсовая");
        SendMessageW(WindowOf(Form1->Button3), BM_CLICK, 0, 0);
        SendMessageW(WindowOf(Form1->Button4), BM_CLICK, 0, 0);
      },
      [&platform, type, name] {
        const HWND dialog = FindOwnedDialog(platform.ApplicationHandle());
        ASSERT_NE(dialog, nullptr);
        const HWND list = GetDlgItem(dialog, cmb1);
        ASSERT_NE(list, nullptr);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
        for (const int code : {CBN_SELENDOK, CBN_SELCHANGE}) {
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, static_cast<WORD>(code)),
                       reinterpret_cast<LPARAM>(list));
        }
        SetWindowTextW(FileNameBox(dialog), name.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      },
  };
}

// The third type with a name typed without an extension: the name gets ".docx" and the
// Word document is written.
TEST_F(ModalTest, TheWordTypeGetsItsExtensionAndWritesTheWordDocument) {
  PlayWithProgram(platform_, SaveAs(platform_, 2, (folder_.path() / L"копия").wstring()));
  EXPECT_TRUE(platform_.Errors.empty()) << platform_.Errors.front();
  const auto docx = folder_.path() / L"копия.docx";
  ASSERT_TRUE(fs::exists(docx));
  EXPECT_EQ(ReadBytes(docx).rfind("PK\x03\x04", 0), 0u);
}

// On the HTML type, a name typed with ".DOCX" asks for the Word document and keeps it.
TEST_F(ModalTest, ATypedDocxNameOnTheHtmlTypeWritesTheWordDocument) {
  PlayWithProgram(platform_, SaveAs(platform_, 0, (folder_.path() / L"вторая.DOCX").wstring()));
  EXPECT_TRUE(platform_.Errors.empty()) << platform_.Errors.front();
  const auto docx = folder_.path() / L"вторая.DOCX";
  ASSERT_TRUE(fs::exists(docx));
  EXPECT_EQ(ReadBytes(docx).rfind("PK\x03\x04", 0), 0u);
}

TEST_F(ModalTest, CancellingTheSaveDialogWritesNothing) {
  DialogSeen seen;
  PlayWithProgram(platform_, SaveThrough(platform_, seen, L""));
  ASSERT_TRUE(seen.open);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1)
      << "only the working file";
  EXPECT_TRUE(platform_.Errors.empty());
}

}  // namespace
