// Replacing a file in one step, natively and under Wine: the target is the old file or
// the new one, never anything between, and nothing is left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/FileReplacement.h"
#include "support/TempDir.h"
#include "support/Worked.h"

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#endif

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::PathOf;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::SetReadOnly;
using testing_support::TempDir;
using testing_support::Utf8;
using testing_support::Worked;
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
  ASSERT_TRUE(Worked(replacement.Begin(target_)));
  const std::string temporary = replacement.TemporaryPath();
  EXPECT_EQ(temporary.rfind(target_ + ".tmp-", 0), 0u) << temporary;
  EXPECT_EQ(temporary.size(), target_.size() + 11);
  ASSERT_TRUE(Worked(replacement.Write("new ")));
  ASSERT_TRUE(Worked(replacement.Write("contents")));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "old");
  ASSERT_TRUE(Worked(replacement.Commit()));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "new contents");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{"отчёт.pdf"});
}

TEST_F(FileReplacementTest, AReplacementNotCommittedLeavesTheTargetAndRemovesItsTemporary) {
  WriteBytes(PathOf(target_), "old");
  {
    FileReplacement replacement;
    ASSERT_TRUE(Worked(replacement.Begin(target_)));
    ASSERT_TRUE(Worked(replacement.Write("half")));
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
  ASSERT_TRUE(Worked(first.Begin(target_)));
  ASSERT_TRUE(Worked(second.Begin(target_)));
  EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
  ASSERT_TRUE(Worked(first.Write("first")));
  ASSERT_TRUE(Worked(second.Write("second")));
  ASSERT_TRUE(Worked(first.Commit()));
  ASSERT_TRUE(Worked(second.Commit()));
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
  ASSERT_TRUE(Worked(replacement.Begin(target)));
  const std::string temporary = Utf8(PathOf(replacement.TemporaryPath()).filename());
  EXPECT_LE(temporary.size(), 255u);
  EXPECT_EQ(temporary.substr(temporary.size() - 11, 5), ".tmp-");
  EXPECT_EQ(name.rfind(temporary.substr(0, temporary.size() - 11), 0), 0u) << "the name's start";
  ASSERT_TRUE(Worked(replacement.Write("whole")));
  ASSERT_TRUE(Worked(replacement.Commit()));
  EXPECT_EQ(ReadBytes(PathOf(target)), "whole");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{name});
}

// What a killed run left beside the target goes; nothing else there does.
TEST_F(FileReplacementTest, LeftoversOfTheTargetAreRemovedAndNothingElse) {
  WriteBytes(PathOf(target_), "kept");
  for (const char* left : {".tmp-a1b2c3", ".tmp-zzzzzz"})
    WriteBytes(PathOf(target_ + left), "left");
  for (const char* other :
       {".tmp-", ".tmp-abc", ".tmp-abcdefg", ".bak", ".tmp-a1b2c-", ".tmp-Q1W2E3"})
    WriteBytes(PathOf(target_ + other), "other");
  WriteBytes(PathOf(dir_.file("другой.pdf.tmp-a1b2c3")), "another file's");
  fs::create_directory(PathOf(target_ + ".tmp-folder"));
  FileReplacement::RemoveLeftovers(target_);
  EXPECT_EQ(NamesIn(dir_.path()),
            (std::vector<std::string>{"другой.pdf.tmp-a1b2c3", "отчёт.pdf", "отчёт.pdf.bak",
                                      "отчёт.pdf.tmp-", "отчёт.pdf.tmp-Q1W2E3",
                                      "отчёт.pdf.tmp-a1b2c-", "отчёт.pdf.tmp-abc",
                                      "отчёт.pdf.tmp-abcdefg", "отчёт.pdf.tmp-folder"}));
}

// The next replacement of the same target clears what a killed one left, and never what
// a running one holds: another replacement in this program, or one in another program.
TEST_F(FileReplacementTest, TheNextReplacementRemovesLeftoversButNoneThatARunningOneHolds) {
  WriteBytes(PathOf(target_), "old");
  WriteBytes(PathOf(target_ + ".tmp-a1b2c3"), "left by a killed save");
  FileReplacement running;
  ASSERT_TRUE(Worked(running.Begin(target_)));
  ASSERT_TRUE(Worked(running.Write("half")));
  ASSERT_TRUE(Worked(
      FileReplacement::ReplaceWith(target_, "next", FileReplacement::Permissions::UserDefault)));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "next");
  EXPECT_EQ(
      NamesIn(dir_.path()),
      (std::vector<std::string>{"отчёт.pdf", Utf8(PathOf(running.TemporaryPath()).filename())}));
  // The running one goes on undisturbed.
  ASSERT_TRUE(Worked(running.Write(" and the rest")));
  ASSERT_TRUE(Worked(running.Commit()));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "half and the rest");
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>{"отчёт.pdf"});
}

TEST_F(FileReplacementTest, AReadOnlyTargetIsRefusedAndLeftAsItIs) {
  if (PermissionsIgnored(dir_.path())) GTEST_SKIP() << "permissions do not bind this user";
  WriteBytes(PathOf(target_), "kept");
  SetReadOnly(PathOf(target_), true);
  FileReplacement replacement;
  const Failure failure = replacement.Begin(target_);
  EXPECT_EQ(failure.reason.rfind(target_ + ": ", 0), 0u) << failure.reason;
  EXPECT_EQ(failure.code, 5) << "access denied";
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
  const Failure failure = replacement.Begin(target);
#ifndef _WIN32
  SetReadOnly(dir_.path(), false);
#endif
  EXPECT_EQ(failure.code, 5) << failure.reason;
}

TEST_F(FileReplacementTest, AMissingFolderIsNamedInTheFailure) {
  const std::string folder = dir_.file("missing");
  FileReplacement replacement;
  const Failure failure = replacement.Begin(folder + "/file.pdf");
  EXPECT_EQ(failure.reason.rfind(folder + ": ", 0), 0u) << failure.reason;
  EXPECT_EQ(failure.code, 3) << "path not found, as CreateFile says it";
  EXPECT_NE(replacement.Commit().code, 0) << "nothing begun to commit";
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
  ASSERT_TRUE(Worked(replacement.Begin(link)));
  EXPECT_EQ(Mode(replacement.TemporaryPath()), 0600u);
  EXPECT_EQ(replacement.TemporaryPath().rfind(real + ".tmp-", 0), 0u);
  ASSERT_TRUE(Worked(replacement.Write("new")));
  ASSERT_TRUE(Worked(replacement.Commit()));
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
    const Failure begun = replacement.Begin(target_, FileReplacement::Permissions::UserDefault);
    ::umask(previous);
    ASSERT_TRUE(Worked(begun));
    ASSERT_TRUE(Worked(replacement.Commit()));
    EXPECT_EQ(Mode(target_), 0666u & ~mask) << "umask " << std::oct << mask;
  }
}

// Replacing a file never opens it to more people than its owner let read it: the new
// file takes the old one's bits, whatever the umask would give a new file (for the
// private settings at most 0600), without the set-id bits.
TEST_F(FileReplacementTest, AnExistingTargetKeepsItsPermissionBits) {
  using Permissions = FileReplacement::Permissions;
  struct Case {
    unsigned before;
    Permissions asked;
    unsigned after;
  };
  const Case cases[] = {
      {0600, Permissions::UserDefault, 0600}, {0640, Permissions::UserDefault, 0640},
      {0666, Permissions::UserDefault, 0666}, {04750, Permissions::UserDefault, 0750},
      {0644, Permissions::OwnerOnly, 0600},   {0600, Permissions::OwnerOnly, 0600},
  };
  const mode_t previous = ::umask(022);
  for (const Case& row : cases) {
    WriteBytes(PathOf(target_), "old");
    ASSERT_EQ(::chmod(target_.c_str(), row.before), 0);
    EXPECT_TRUE(Worked(FileReplacement::ReplaceWith(target_, "new", row.asked)));
    EXPECT_EQ(ReadBytes(PathOf(target_)), "new");
    EXPECT_EQ(Mode(target_), row.after) << std::oct << row.before;
  }
  ::umask(previous);
}

constexpr uid_t kNobody = 65534;

struct Owner {
  uid_t user;
  gid_t group;
  bool operator==(const Owner&) const = default;
};

Owner OwnerOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid};
}

// Runs `action` in a child process as the unprivileged user and group 65534; its result.
bool AsNobody(const std::function<bool()>& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool done = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                      ::setresuid(kNobody, kNobody, kNobody) == 0 && action();
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Root's save of a user's file leaves it the user's; a user who may not give the file
// back to its owner's group keeps the group's bits off it.
TEST_F(FileReplacementTest, AnExistingTargetKeepsItsOwnerAndGroupWhereTheyMayBeSet) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteBytes(PathOf(target_), "old");
  ASSERT_EQ(::chown(target_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
  ASSERT_TRUE(Worked(
      FileReplacement::ReplaceWith(target_, "new", FileReplacement::Permissions::UserDefault)));
  EXPECT_EQ(OwnerOf(target_), (Owner{kNobody, kNobody}));
  EXPECT_EQ(Mode(target_), 0640u);

  // A file of root's that anyone may write, in a folder that anyone may write.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(target_.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(target_.c_str(), 0666), 0);
  const std::string target = target_;
  EXPECT_TRUE(AsNobody([&] {
    return !FileReplacement::ReplaceWith(target, "by nobody",
                                         FileReplacement::Permissions::UserDefault);
  }));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "by nobody");
  EXPECT_EQ(OwnerOf(target_), (Owner{kNobody, kNobody}));
  EXPECT_EQ(Mode(target_), 0606u) << "root's group may read the old file, not nobody's the new";
}

// A link is followed as the kernel's protected_symlinks rule follows one, whatever that
// setting is here: in a folder that is sticky and writable by all (as /tmp is), only a
// link of our user's or of the folder's owner; anyone may leave a link there to have a
// file of their choosing replaced. Elsewhere every link is followed.
struct LinkCase {
  const char* name;
  unsigned folderMode;
  bool folderOfAnother;  // the folder's owner is not us
  bool linkOfAnother;    // nor the link's
  bool followed;
};

class LinkInAFolder : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkInAFolder, IsFollowedOnlyWhereTheKernelWouldFollowIt) {
  const LinkCase& row = GetParam();
  if ((row.folderOfAnother || row.linkOfAnother) && ::geteuid() != 0)
    GTEST_SKIP() << "only root can make a link or folder that is another user's";
  TempDir dir;
  const std::string real = dir.file("private.pdf");
  WriteBytes(real, "private");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  const std::string open = dir.file("open");
  fs::create_directory(open);
  const std::string link = open + "/temp.pdf";
  fs::create_symlink(real, link);
  if (row.linkOfAnother) {
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
  }
  if (row.folderOfAnother) {
    ASSERT_EQ(::chown(open.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(open.c_str(), row.folderMode), 0);

  FileReplacement replacement;
  Failure failure = replacement.Begin(link, FileReplacement::Permissions::UserDefault);
  if (!failure) failure = replacement.Write("replaced");
  if (!failure) failure = replacement.Commit();
  EXPECT_EQ(!failure, row.followed) << failure.reason;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), row.followed ? "replaced" : "private");
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"open", "private.pdf"}));
  EXPECT_EQ(NamesIn(open), std::vector<std::string>{"temp.pdf"});
  if (!row.followed) {
    EXPECT_EQ(failure.code, 5) << "access denied";
    EXPECT_EQ(failure.reason.rfind(link + ": ", 0), 0u) << failure.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LinkInAFolder,
    testing::Values(LinkCase{"OursInOurOpenFolder", 01777, false, false, true},
                    LinkCase{"AnothersInOurOpenFolder", 01777, false, true, false},
                    LinkCase{"TheOwnersInTheOwnersOpenFolder", 01777, true, true, true},
                    LinkCase{"OursInAnothersOpenFolder", 01777, true, false, true},
                    LinkCase{"AnothersWhereAllMayWriteButNotSticky", 0777, false, true, true},
                    LinkCase{"AnothersInAStickyFolderOnlyWeMayWrite", 01755, false, true, true}),
    [](const testing::TestParamInfo<LinkCase>& row) { return row.param.name; });

// A replacement killed part-way frees its temporary (the kernel lets a dead writer's lock
// go): while it runs, another program's replacement leaves it be; after the kill the next
// one removes it. A file of the pattern that is not our user's stays, whatever it is.
TEST_F(FileReplacementTest, AKilledReplacementsTemporaryGoesWithTheNextOne) {
  WriteBytes(PathOf(target_), "old");
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    FileReplacement replacement;
    if (replacement.Begin(target_) || replacement.Write("half")) ::_exit(1);
    const std::string temporary = replacement.TemporaryPath() + "\n";
    (void)!::write(report[1], temporary.data(), temporary.size());
    ::pause();
    ::_exit(0);
  }
  ::close(report[1]);
  std::string temporary;
  char c;
  while (::read(report[0], &c, 1) == 1 && c != '\n') temporary += c;
  ::close(report[0]);
  ASSERT_FALSE(temporary.empty());

  ASSERT_TRUE(Worked(FileReplacement::ReplaceWith(target_, "while it runs",
                                                  FileReplacement::Permissions::UserDefault)));
  EXPECT_TRUE(fs::exists(temporary)) << "a running replacement's";
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(fs::exists(temporary)) << "left by the kill";

  const std::string another = target_ + ".tmp-zzz999";
  WriteBytes(another, "another user's");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(another.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_TRUE(Worked(
      FileReplacement::ReplaceWith(target_, "after", FileReplacement::Permissions::UserDefault)));
  EXPECT_EQ(ReadBytes(PathOf(target_)), "after");
  EXPECT_FALSE(fs::exists(temporary));
  if (root) {
    EXPECT_EQ(NamesIn(dir_.path()),
              (std::vector<std::string>{"отчёт.pdf", "отчёт.pdf.tmp-zzz999"}));
  }
}
#endif

}  // namespace
