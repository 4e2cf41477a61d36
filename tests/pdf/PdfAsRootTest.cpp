// Run by root, the PDF writer hands the browser nothing it can turn against root: a process
// under the browser's id that plants links at every name it sees and renames what it can,
// while the browser runs and while its folder is removed, changes no file outside its own
// (content, mode or owner), over many runs; and nothing of that id is left running or
// lying in the shared temporary folders. Root only: the root run of scripts/run-tests.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/PdfWriter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadStandInRecord;
using testing_support::ScopedEnvironment;
using testing_support::StandInBrowser;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

struct Seen {
  std::string bytes;
  mode_t mode;
  uid_t user;
  gid_t group;
  bool operator==(const Seen&) const = default;
};

Seen Look(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return {ReadBytes(path), info.st_mode, info.st_uid, info.st_gid};
}

// What the browser's id owns in the shared temporary folders, and runs.
std::vector<std::string> LeftBy(long user) {
  std::vector<std::string> left;
  for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      struct stat info {};
      if (::lstat(entry.path().c_str(), &info) == 0 && info.st_uid == static_cast<uid_t>(user))
        left.push_back(entry.path().string());
    }
  }
  // A process that has ended but that its new parent has not reaped yet runs no more.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != static_cast<uid_t>(user))
      continue;
    const std::string status = ReadBytes((entry.path() / "status").string());
    if (status.find("State:\tZ") == std::string::npos &&
        status.find("State:\tX") == std::string::npos)
      left.push_back(entry.path().string());
  }
  return left;
}

TEST(PdfAsRoot, AProcessUnderTheBrowsersIdChangesNoFileOfAnyoneElse) {
  if (::geteuid() != 0) GTEST_SKIP() << "root only (the root run of scripts/run-tests)";
  // Root's own files, one where the browser's id may look and one where it may not, and
  // one in /tmp, whose names it may see.
  TempDir records;
  fs::permissions(records.path(), fs::perms::all);
  char closedPattern[] = "/tmp/zorbal-victims-XXXXXX";
  ASSERT_NE(::mkdtemp(closedPattern), nullptr);
  const std::string closed = closedPattern;
  const std::vector<std::string> victims = {closed + "/secret", records.file("notes.txt"),
                                            closed + ".file"};
  for (const std::string& victim : victims) {
    WriteBytes(victim, "root's own words");
    ::chmod(victim.c_str(), 0600);
  }
  std::vector<Seen> before;
  for (const std::string& victim : victims) before.push_back(Look(victim));
  std::string joined;
  for (const std::string& victim : victims) joined += victim + ":";

  const ScopedEnvironment mode("ZORBAL_STANDIN", "attack");
  const ScopedEnvironment named("ZORBAL_STANDIN_VICTIMS", joined);
  const ScopedEnvironment record("ZORBAL_STANDIN_RECORD", records.file("record.txt"));
  TTitlePageFields fields = TypicalFields();
  StringTextOutput document;
  WriteTitlePage(fields, document);
  PdfOptions options;
  options.browser = StandInBrowser();
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::string target = records.file("копия.pdf");
    try {
      WritePdf(document.Bytes(), target, options);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message();
    }
    for (std::size_t i = 0; i < victims.size(); ++i) EXPECT_EQ(Look(victims[i]), before[i]);
    const long browser = ReadStandInRecord(records.file("record.txt")).uid;
    EXPECT_GE(browser, 2000000000L);
    EXPECT_EQ(LeftBy(browser), std::vector<std::string>{}) << "left by the browser's id";
  }
  std::error_code error;
  fs::remove_all(closed, error);
  fs::remove(closed + ".file", error);
}

}  // namespace

#endif
