// The Save command: the working file as it is on disk, copied line by line to the file
// picked in the save dialog; every failure shown with its message, the chosen path left
// alone when the working file cannot be read, and no file kept open after any run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "platform/rtl/TextFile.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::SetReadOnly;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

class SaveCommand : public Form1Window {
 protected:
  fs::path Work() const { return folder.path() / "temp.html"; }

  // The Create command, so that the Save button is there to press.
  void Create() {
    ASSERT_TRUE(User(*Form1->Button3).Click());
    ASSERT_TRUE(platform.ErrorBoxes().empty()) << platform.ErrorBoxes()[0].Text;
    ASSERT_TRUE(Form1->Button4->Enabled());
  }
  // Presses Save with the dialog answering `path` (a cancel when it is empty).
  void Save(const fs::path& path) {
    if (path.empty()) {
      platform.CancelNextSaveDialog();
    } else {
      platform.AnswerNextSaveDialog(Utf8(path));
    }
    ASSERT_TRUE(User(*Form1->Button4).Click());
  }
};

TEST_F(SaveCommand, CopiesTheWorkingFileAsItIsOnDiskByteForByte) {
  ASSERT_TRUE(User(*Form1->Edit10).Type("Министерство образования"));
  ASSERT_TRUE(User(*Form1->Edit7).Type("Отчёт № 3"));
  Create();
  const std::string document = ReadBytes(Work());
  // Edited after the Create: the copy still holds what the working file holds.
  ASSERT_TRUE(User(*Form1->Edit10).Type("Другой заголовок"));

  const fs::path copy = folder.path() / "копия.html";
  Save(copy);

  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadBytes(copy), document);
  EXPECT_EQ(ReadBytes(Work()), document);
  ASSERT_EQ(platform.SaveDialogRequests().size(), 1u);
  const SaveDialogRequest& request = platform.SaveDialogRequests()[0];
  EXPECT_EQ(request.FileName, "Отчёт № 3");
  EXPECT_EQ(request.DefaultExt, ".html");
  EXPECT_EQ(request.Filter,
            "HTML документ|*.html|PDF документ (A4, для печати)|*.pdf|Документ Word|*.docx");
  EXPECT_EQ(request.FilterIndex, 1);
  EXPECT_EQ(Form1->SaveDialog1->FileName, Utf8(copy));

  // Neither file is held: the next Create rewrites the working file at once, and
  // another program can write the copy.
  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_TRUE(Errors().empty());
  TextFile other;
  other.Rewrite(Utf8(copy));
  other.CloseFile();
}

struct CopyCase {
  const char* Name;
  std::string Working;
  std::string Copied;
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.Name; }

class SaveCopyRules : public SaveCommand, public testing::WithParamInterface<CopyCase> {};

TEST_P(SaveCopyRules, WritesEveryLineBackWithCrLf) {
  Create();
  WriteBytes(Work(), GetParam().Working);
  const fs::path copy = folder.path() / "copy.html";
  Save(copy);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadBytes(copy), GetParam().Copied);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SaveCopyRules,
    testing::Values(CopyCase{"Empty", "", ""}, CopyCase{"LfOnly", "<p>\n<b>\n", "<p>\r\n<b>\r\n"},
                    CopyCase{"LastLineWithoutEnd", "one\r\ntwo", "one\r\ntwo\r\n"},
                    CopyCase{"NulKept", std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
                    CopyCase{"CtrlZStartsTheEnd", "one\r\n\x1Atwo\r\nthree\r\n", "one\r\n"},
                    CopyCase{"LongLine", std::string(10000, 'x') + "\r\n",
                             std::string(10000, 'x') + "\r\n"}),
    [](const testing::TestParamInfo<CopyCase>& p) { return p.param.Name; });

TEST_F(SaveCommand, ACancelOpensNothingAndTheNextRunProposesTheWorkAgain) {
  ASSERT_TRUE(User(*Form1->Edit7).Type("Курсовая"));
  Create();
  const auto before =
      std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
  Save({});
  Save({});
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), before);
  ASSERT_EQ(platform.SaveDialogRequests().size(), 2u);
  EXPECT_EQ(platform.SaveDialogRequests()[1].FileName, "Курсовая");
}

TEST_F(SaveCommand, SavingTwiceToOnePathReplacesTheFirstCopyWithoutAQuestion) {
  ASSERT_TRUE(User(*Form1->Edit7).Type("Работа"));
  Create();
  const fs::path copy = folder.path() / "work.html";
  WriteBytes(copy, std::string(50000, 'o'));  // longer than the copy: it must be truncated
  Save(copy);
  ASSERT_TRUE(User(*Form1->Edit10).Type("Второй заголовок"));
  Create();
  Save(copy);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadBytes(copy), ReadBytes(Work()));
  ASSERT_EQ(platform.SaveDialogRequests().size(), 2u);
  EXPECT_EQ(platform.SaveDialogRequests()[1].FileName, "Работа")
      << "the chosen path is not proposed";
}

TEST_F(SaveCommand, ALongNameOfTheWorkIsProposedCutTo260Characters) {
  for (const std::string letter : {"n", "я"}) {
    SCOPED_TRACE(letter);
    std::string name;
    for (int i = 0; i < 300; ++i) name += letter;
    ASSERT_TRUE(User(*Form1->Edit7).Type(name));
    Create();
    Save({});
    std::string expected;
    for (int i = 0; i < 260; ++i) expected += letter;
    EXPECT_EQ(platform.SaveDialogRequests().back().FileName, expected);
  }
}

// What the chosen path holds after a failed save.
enum class TargetAfter {
  OldCopyKept,  // the file that was there, untouched
  Absent,       // nothing was created
  WorkingFile,  // the chosen file is the working file, compared as such
};

// A row of the failure table: what is wrong when Save is pressed, the message, and
// what the chosen path holds afterwards.
struct FailureCase {
  const char* Name;
  const char* Shown;
  // Sets the trouble up and returns the path the dialog answers. A holder opened here
  // is let go once the message is out.
  std::function<fs::path(const fs::path& folder, TextFile& holder)> Arrange;
  TargetAfter Target = TargetAfter::OldCopyKept;
  bool NeedsPermissions = false;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.Name; }

class SaveFailure : public SaveCommand, public testing::WithParamInterface<FailureCase> {};

// Every failure is shown, leaves the working file as it was, and holds no file: the
// next Create rewrites the working file at once.
TEST_P(SaveFailure, ShowsItsMessageAndLeavesTheWorkingFileFree) {
  const FailureCase& c = GetParam();
  if (c.NeedsPermissions && PermissionsIgnored(folder.path())) {
    GTEST_SKIP() << "running as root, which ignores the read-only bit";
  }
  Create();
  const std::string document = ReadBytes(Work());
  TextFile holder;
  const fs::path target = c.Arrange(folder.path(), holder);

  Save(target);

  EXPECT_EQ(Errors(), std::vector<std::string>{c.Shown});
  if (holder.IsOpen()) holder.CloseFile();
  if (fs::exists(Work())) {
    EXPECT_EQ(ReadBytes(Work()), document);
  }
  switch (c.Target) {
    case TargetAfter::OldCopyKept:
      EXPECT_EQ(ReadBytes(target), "old copy\r\n");
      SetReadOnly(target, false);
      break;
    case TargetAfter::Absent:
      EXPECT_FALSE(fs::exists(target));
      break;
    case TargetAfter::WorkingFile:
      break;
  }
  EXPECT_EQ(Form1->SaveDialog1->FileName, Utf8(target));

  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_EQ(Errors().size(), 1u) << "the next Create failed: " << Errors().back();
  EXPECT_EQ(ReadBytes(Work()), document);
}

fs::path OldCopy(const fs::path& folder) {
  const fs::path target = folder / "copy.html";
  WriteBytes(target, "old copy\r\n");
  return target;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailure,
    testing::Values(
        FailureCase{"WorkingFileMissing", "File not found.",
                    [](const fs::path& folder, TextFile&) {
                      fs::remove(folder / "temp.html");
                      return folder / "copy.html";
                    },
                    TargetAfter::Absent},
        FailureCase{"WorkingFileMissingOldCopyKept", "File not found.",
                    [](const fs::path& folder, TextFile&) {
                      fs::remove(folder / "temp.html");
                      return OldCopy(folder);
                    }},
        FailureCase{"WorkingFileHeldForWriting", "I/O error 32.",
                    [](const fs::path& folder, TextFile& holder) {
                      // The holder truncates it; what the test compares is written back first.
                      const std::string document = ReadBytes(folder / "temp.html");
                      holder.Rewrite("temp.html");
                      holder.WriteLn(document.substr(0, document.size() - 2));
                      return OldCopy(folder);
                    }},
        FailureCase{"ChosenFileReadOnly", "File access denied.",
                    [](const fs::path& folder, TextFile&) {
                      const fs::path target = OldCopy(folder);
                      SetReadOnly(target, true);
                      return target;
                    },
                    TargetAfter::OldCopyKept, true},
        FailureCase{"ChosenFileHeldByAnother", "I/O error 32.",
                    [](const fs::path& folder, TextFile& holder) {
                      const fs::path target = OldCopy(folder);
                      holder.Reset(Utf8(target));
                      return target;
                    }},
        FailureCase{"ChosenFileIsTheWorkingFile", "I/O error 32.",
                    [](const fs::path& folder, TextFile&) { return folder / "temp.html"; },
                    TargetAfter::WorkingFile},
        FailureCase{"ChosenFolderGone", "Invalid filename.",
                    [](const fs::path& folder, TextFile&) { return folder / "gone" / "copy.html"; },
                    TargetAfter::Absent}),
    [](const testing::TestParamInfo<FailureCase>& p) { return p.param.Name; });

#ifndef _WIN32
// A write that fails part-way: the disk is full.
TEST_F(SaveCommand, AFullDiskShowsTheSystemCodeAndFreesTheWorkingFile) {
  Create();
  Save("/dev/full");
  EXPECT_EQ(Errors(), std::vector<std::string>{"I/O error 112."});
  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_EQ(Errors().size(), 1u);
}
#endif

}  // namespace
