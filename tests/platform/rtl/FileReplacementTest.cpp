// Replacing a file in one step, natively and under Wine: the target is the old file or
// the new one, never anything between, and nothing is left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/FileReplacement.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::PathOf;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::SetReadOnly;
using testing_support::TempDir;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

class FileReplacementTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string target_ = dir_.file("отчёт.pdf");
};

TEST_F(FileReplacementTest, CommitPutsTheNewFileInPlaceWholeAndLeavesNothingBeside) {
  WriteBytes(PathOf(target_), "old");
  FileReplacement replacement;
  ASSERT_TRUE(replacement.Begin(target_)) << replacement.ErrorText();
  const std::string temporary = replacement.TemporaryPath();
  EXPECT_EQ(temporary.rfind(target_ + ".tmp-", 0), 0u) << temporary;
  EXPECT_EQ(temporary.size(), target_.size() + 11);
  ASSERT_TRUE(replacement.Write("new "));
  ASSERT_TRUE(replacement.Write("contents"));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "old");
  ASSERT_TRUE(replacement.Commit()) << replacement.ErrorText();
  EXPECT_EQ(ReadBytes(PathOf(target_)), "new contents");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{"отчёт.pdf"});
}

TEST_F(FileReplacementTest, AReplacementNotCommittedLeavesTheTargetAndRemovesItsTemporary) {
  WriteBytes(PathOf(target_), "old");
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(target_));
    ASSERT_TRUE(replacement.Write("half"));
  }
  EXPECT_EQ(ReadBytes(PathOf(target_)), "old");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{"отчёт.pdf"});
}

TEST_F(FileReplacementTest, TwoAtOnceTakeNamesOfTheirOwnAndNothingInTheWayStopsThem) {
  // What a fixed temporary name would have met: a folder, a file.
  fs::create_directory(PathOf(target_ + ".tmp"));
  WriteBytes(PathOf(target_ + ".tmp-"), "stale");
  FileReplacement first;
  FileReplacement second;
  ASSERT_TRUE(first.Begin(target_));
  ASSERT_TRUE(second.Begin(target_));
  EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
  ASSERT_TRUE(first.Write("first"));
  ASSERT_TRUE(second.Write("second"));
  ASSERT_TRUE(first.Commit()) << first.ErrorText();
  ASSERT_TRUE(second.Commit()) << second.ErrorText();
  EXPECT_EQ(ReadBytes(PathOf(target_)), "second");
  EXPECT_EQ(NamesIn(dir_.path()),
            (std::vector<std::string>{"отчёт.pdf", "отчёт.pdf.tmp", "отчёт.pdf.tmp-"}));
}

// Any name the target may have, its temporary may have too: the target's name is cut to
// make room for ".tmp-" and the suffix, never inside a character.
TEST_F(FileReplacementTest, ATargetOfTheLongestNameGetsATemporaryThatFits) {
  std::string name;
#ifdef _WIN32
  // Under Wine the Linux limit of 255 bytes a name holds as well.
  while (name.size() < 255 - 4) name += "z";
#else
  // One Latin letter first, so that the cut falls inside a Cyrillic one.
  name = "z";
  while (name.size() + 2 <= 255 - 4) name += "ё";
#endif
  name += ".pdf";
  const std::string target = dir_.file(name);
  FileReplacement replacement;
  ASSERT_TRUE(replacement.Begin(target)) << replacement.ErrorText();
  const std::string temporary = Utf8(PathOf(replacement.TemporaryPath()).filename());
  EXPECT_LE(temporary.size(), 255u);
  EXPECT_EQ(temporary.substr(temporary.size() - 11, 5), ".tmp-");
  EXPECT_EQ(name.rfind(temporary.substr(0, temporary.size() - 11), 0), 0u) << "the name's start";
  ASSERT_TRUE(replacement.Write("whole"));
  ASSERT_TRUE(replacement.Commit()) << replacement.ErrorText();
  EXPECT_EQ(ReadBytes(PathOf(target)), "whole");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{name});
}

// What a killed run left beside the target goes; nothing else there does.
TEST_F(FileReplacementTest, LeftoversOfTheTargetAreRemovedAndNothingElse) {
  WriteBytes(PathOf(target_), "kept");
  for (const char* left : {".tmp-a1b2c3", ".tmp-zzzzzz"})
    WriteBytes(PathOf(target_ + left), "left");
  for (const char* other : {".tmp-", ".tmp-abc", ".tmp-abcdefg", ".bak"})
    WriteBytes(PathOf(target_ + other), "other");
  WriteBytes(PathOf(dir_.file("другой.pdf.tmp-a1b2c3")), "another file's");
  FileReplacement::RemoveLeftovers(target_);
  EXPECT_EQ(
      NamesIn(dir_.path()),
      (std::vector<std::string>{"другой.pdf.tmp-a1b2c3", "отчёт.pdf", "отчёт.pdf.bak",
                                "отчёт.pdf.tmp-", "отчёт.pdf.tmp-abc", "отчёт.pdf.tmp-abcdefg"}));
}

TEST_F(FileReplacementTest, AReadOnlyTargetIsRefusedAndLeftAsItIs) {
  if (PermissionsIgnored(dir_.path())) GTEST_SKIP() << "permissions do not bind this user";
  WriteBytes(PathOf(target_), "kept");
  SetReadOnly(PathOf(target_), true);
  FileReplacement replacement;
  EXPECT_FALSE(replacement.Begin(target_));
  EXPECT_EQ(replacement.ErrorText().rfind(target_ + ": ", 0), 0u) << replacement.ErrorText();
  EXPECT_NE(replacement.ErrorCode(), 0);
  EXPECT_EQ(replacement.WindowsCode(), 5) << "access denied";
  SetReadOnly(PathOf(target_), false);
  EXPECT_EQ(ReadBytes(PathOf(target_)), "kept");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{"отчёт.pdf"});
}

// A folder that takes no new files: access denied, not a hundred names tried as if each
// were taken and then "file exists".
TEST_F(FileReplacementTest, AFolderThatTakesNoNewFilesIsAccessDenied) {
  if (PermissionsIgnored(dir_.path())) GTEST_SKIP() << "permissions do not bind this user";
#ifdef _WIN32
  // A folder's read-only attribute binds no one on Windows, and Wine keeps no access
  // lists: the file system's root, which only root may write, stands in (Wine's Z:).
  const std::string target = "Z:\\zorbal-replacement-test.pdf";
#else
  const std::string target = target_;
  SetReadOnly(dir_.path(), true);
#endif
  FileReplacement replacement;
  const bool begun = replacement.Begin(target);
#ifndef _WIN32
  SetReadOnly(dir_.path(), false);
#endif
  EXPECT_FALSE(begun);
  EXPECT_EQ(replacement.WindowsCode(), 5) << replacement.ErrorText();
}

TEST_F(FileReplacementTest, AMissingFolderIsNamedInTheFailure) {
  const std::string folder = dir_.file("missing");
  FileReplacement replacement;
  EXPECT_FALSE(replacement.Begin(folder + "/file.pdf"));
  EXPECT_EQ(replacement.ErrorText().rfind(folder + ": ", 0), 0u) << replacement.ErrorText();
  EXPECT_EQ(replacement.WindowsCode(), 3) << "path not found, as CreateFile says it";
  EXPECT_FALSE(replacement.Commit());
}

#ifndef _WIN32
unsigned Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(FileReplacementTest, TheNewFileIsPrivateAndALinkStaysALink) {
  const std::string real = dir_.file("real.reg");
  WriteBytes(real, "old");
  const std::string link = dir_.file("link.reg");
  fs::create_symlink("real.reg", link);
  FileReplacement replacement;
  ASSERT_TRUE(replacement.Begin(link));
  EXPECT_EQ(Mode(replacement.TemporaryPath()), 0600u);
  EXPECT_EQ(replacement.TemporaryPath().rfind(real + ".tmp-", 0), 0u);
  ASSERT_TRUE(replacement.Write("new"));
  ASSERT_TRUE(replacement.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
  EXPECT_EQ(Mode(real), 0600u);
}

// A file of the user's (a saved PDF) gets what any new file gets: the umask decides.
TEST_F(FileReplacementTest, AUserDefaultFileTakesTheUmaskAsANewFileDoes) {
  for (const mode_t mask : {022u, 077u, 002u}) {
    fs::remove(target_);  // a new file each time: one that is there keeps its own mode
    const mode_t previous = ::umask(mask);
    FileReplacement replacement;
    const bool begun = replacement.Begin(target_, FileReplacement::Permissions::UserDefault);
    ::umask(previous);
    ASSERT_TRUE(begun) << replacement.ErrorText();
    ASSERT_TRUE(replacement.Commit()) << replacement.ErrorText();
    EXPECT_EQ(Mode(target_), 0666u & ~mask) << "umask " << std::oct << mask;
  }
}
#endif

}  // namespace
