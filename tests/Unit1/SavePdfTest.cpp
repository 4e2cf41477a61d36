// The Save command's second file type: the PDF of the working file as it is on disk, by
// the browser (here the stand-in, chosen through ZORBAL_BROWSER as a user would), and
// its failures in the error box.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "pdf/PrintSheet.h"
#include "support/StandIn.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadStandInRecord;
using testing_support::ScopedEnvironment;
using testing_support::StandInRecord;
using testing_support::StandInBrowser;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

constexpr int kHtmlType = 1;
constexpr int kPdfType = 2;

class SavePdf : public Form1Window {
 protected:

  fs::path Work() const { return folder.path() / "temp.html"; }

  void CreateThenSave(const fs::path& target, int fileType) {
    ASSERT_TRUE(User(*Form1->Edit7).Type("Отчёт"));
    ASSERT_TRUE(User(*Form1->Button3).Click());
    platform.AnswerNextSaveDialog(Utf8(target), fileType);
    ASSERT_TRUE(User(*Form1->Button4).Click());
  }

  StandInRecord records_;
  const std::string& record_ = records_.file;
  ScopedEnvironment browser_{"ZORBAL_BROWSER", StandInBrowser()};
};

TEST_F(SavePdf, ThePdfTypeWritesThePdfOfTheWorkingFileAsItIsOnDisk) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const fs::path target = folder.path() / "отчёт.pdf";
  ASSERT_TRUE(User(*Form1->Button3).Click());
  // Changed behind the program's back after the Create: the PDF is of what the disk holds.
  WriteBytes(Work(), "<html><style>p{}</style>на диске</html>\r\n");
  platform.AnswerNextSaveDialog(Utf8(target), kPdfType);
  ASSERT_TRUE(User(*Form1->Button4).Click());

  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_EQ(ReadBytes(target).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(ReadBytes(record_ + ".page"), ForPrint(ReadBytes(Work()), Form1->Edit7->Text()));
  EXPECT_EQ(ReadBytes(Work()), "<html><style>p{}</style>на диске</html>\r\n") << "never changed";
  EXPECT_EQ(platform.WaitCursorChanges(), (std::vector<bool>{true, false}));
}

// The window waits for the browser handling its painting and the cancel; a cancel ends
// the browser and leaves the target as it was, with no box: it was the user's choice.
TEST_F(SavePdf, ACancelWhileThePdfIsMadeEndsItAndLeavesTheTargetAsItWas) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "hang");
  const fs::path target = folder.path() / "отчёт.pdf";
  WriteBytes(target, "an older file");
  // Cancelled once the stand-in is running.
  platform.WhileBusy(
      [this](int) { return fs::exists(record_) && ReadStandInRecord(record_).pid != 0; });
  CreateThenSave(target, kPdfType);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_EQ(ReadBytes(target), "an older file");
  EXPECT_EQ(platform.BusyTexts(), std::vector<std::string>{"Создаётся PDF…"});
  EXPECT_GT(platform.BusyPumps(), 0);
  EXPECT_EQ(platform.BusyEnds(), 1);
  EXPECT_TRUE(testing_support::ProcessGone(ReadStandInRecord(record_).pid));
}

TEST_F(SavePdf, ANameEndingInPdfAsksForThePdfWhateverTheType) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const fs::path target = folder.path() / "Отчёт.PDF";
  CreateThenSave(target, kHtmlType);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadBytes(target).rfind("%PDF-", 0), 0u);
}

TEST_F(SavePdf, EveryRunOpensOnTheHtmlTypeAndAnHtmlNameStillGetsTheLineCopy) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  CreateThenSave(folder.path() / "a.pdf", kPdfType);
  const fs::path copy = folder.path() / "b.html";
  platform.AnswerNextSaveDialog(Utf8(copy), kHtmlType);
  ASSERT_TRUE(User(*Form1->Button4).Click());

  ASSERT_EQ(platform.SaveDialogRequests().size(), 2u);
  EXPECT_EQ(platform.SaveDialogRequests()[1].FilterIndex, kHtmlType);
  EXPECT_EQ(ReadBytes(copy), ReadBytes(Work()));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SavePdf, AFailedBrowserIsShownInTheErrorBoxAndTheTargetKeepsItsContent) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:5");
  const fs::path target = folder.path() / "отчёт.pdf";
  WriteBytes(target, "an older PDF");
  CreateThenSave(target, kPdfType);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Браузер не смог создать PDF: он завершился с кодом 5. Браузер сообщил: "
                          "«stand-in: printing failed»."});
  EXPECT_EQ(ReadBytes(target), "an older PDF");
  EXPECT_EQ(platform.WaitCursorChanges(), (std::vector<bool>{true, false})) << "and back";
}

// A machine without a browser: the box says what the save needs, in the save's words (the
// print button says it in the words of printing); under Wine the test prefix holds none.
TEST_F(SavePdf, WithoutABrowserTheBoxSaysWhatTheSaveNeedsAndTheTargetKeepsItsContent) {
  const ScopedEnvironment noChoice("ZORBAL_BROWSER", std::nullopt);
  const ScopedEnvironment emptyPath("PATH", records_.folder.file("empty"));
  const fs::path target = folder.path() / "отчёт.pdf";
  WriteBytes(target, "an older PDF");
  CreateThenSave(target, kPdfType);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Для сохранения в PDF нужен браузер Chromium, Google Chrome или "
                          "Microsoft Edge, а ни один из них не найден. Установите любой из них, "
                          "и сохранение в PDF заработает."});
  EXPECT_EQ(ReadBytes(target), "an older PDF");
}

// As with the HTML save, the working file itself is refused and keeps its content.
TEST_F(SavePdf, TheWorkingFileItselfAsTheTargetIsRefusedAsTheHtmlSaveRefusesIt) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  ASSERT_TRUE(User(*Form1->Button3).Click());
  const std::string document = ReadBytes(Work());
  platform.AnswerNextSaveDialog(Utf8(Work()), kPdfType);
  ASSERT_TRUE(User(*Form1->Button4).Click());
  EXPECT_EQ(Errors(), std::vector<std::string>{"I/O error 32."});
  EXPECT_EQ(ReadBytes(Work()), document);
}

}  // namespace
