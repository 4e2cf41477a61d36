// Saving over a file the user has: in every file type the file keeps what its owner gave
// it (a private file stays private), and a Word save cleans up after one that was
// killed, never after one that is still running.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "platform/rtl/FileReplacement.h"
#include "support/StandIn.h"
#include "support/Worked.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::PathOf;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::StandInRecord;
using testing_support::StandInBrowser;
using testing_support::Utf8;
using testing_support::Worked;
using testing_support::WriteBytes;

namespace {

constexpr int kHtmlType = 1;
constexpr int kPdfType = 2;
constexpr int kDocxType = 3;

class SaveOverAFile : public Form1Window {
 protected:
  void CreateThenSave(const fs::path& target, int fileType) {
    ASSERT_TRUE(User(*Form1->Button3).Click());
    // The answer has to be queued before the click, since the dialog is asked while the click is
    // being handled.
    platform.AnswerNextSaveDialog(Utf8(target), fileType);
    ASSERT_TRUE(User(*Form1->Button4).Click());
  }

  StandInRecord records_;
  ScopedEnvironment browser_{"ZORBAL_BROWSER", StandInBrowser()};
  ScopedEnvironment mode_{"ZORBAL_STANDIN", "pdf"};
};

#ifndef _WIN32
TEST_F(SaveOverAFile, APrivateFileStaysPrivateInEveryType) {
  struct Case {
    const char* name;
    int fileType;
  };
  const mode_t previous = ::umask(022);  // a new file would be 0644
  for (const Case& row : {Case{"копия.html", kHtmlType}, Case{"отчёт.pdf", kPdfType},
                          Case{"отчёт.docx", kDocxType}}) {
    const fs::path target = folder.path() / row.name;
    WriteBytes(target, "a private older file");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    CreateThenSave(target, row.fileType);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    // Shows that the save really replaced the content; otherwise the mode check below would pass
    // on a file nobody touched.
    EXPECT_NE(ReadBytes(target), "a private older file") << row.name;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps all twelve permission bits, so a stray setuid or
    // group bit fails too.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << row.name;
  }
  ::umask(previous);
}
#endif

TEST_F(SaveOverAFile, AWordSaveRemovesAKilledSavesTemporaryAndKeepsARunningOnes) {
  const fs::path target = PathOf(folder.file("отчёт.docx"));
  WriteBytes(target, "an older document");
  WriteBytes(PathOf(folder.file("отчёт.docx.tmp-k1ll3d")), "half a document");
  // Stays begun but unfinished through the save below, so its temporary belongs to a live
  // replacement, unlike the half document written by hand above.
  FileReplacement running;
  ASSERT_TRUE(Worked(running.Begin(Utf8(target))));

  CreateThenSave(target, kDocxType);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_EQ(ReadBytes(target).rfind("PK", 0), 0u);
  // Exactly three names may remain: the working file from Create, the target and the running
  // temporary.
  EXPECT_EQ(NamesIn(folder.path()),
            (std::vector<std::string>{
                "temp.html", "отчёт.docx",
                Utf8(testing_support::PathOf(running.TemporaryPath()).filename())}));
}

}  // namespace
