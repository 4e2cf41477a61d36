// The PDF writer with the stand-in browser, on both platforms: how it starts the
// browser, what it hands it, and every way the run can fail, with the target as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pdf/PdfError.h"
#include "pdf/PdfPrinter.h"
#include "pdf/PdfWriter.h"
#include "pdf/PrintSheet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/Utf16.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "titlepage/TitlePage.h"

#ifdef _WIN32
#include "platform/rtl/Windows.h"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::NamesIn;
using testing_support::PathOf;
using testing_support::PermissionsIgnored;
using testing_support::ProcessGone;
using testing_support::ReadBytes;
using testing_support::ReadStandInRecord;
using testing_support::ScopedEnvironment;
using testing_support::StandInRecord;
using testing_support::SetReadOnly;
using testing_support::StandInBrowser;
using testing_support::TempDir;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

std::string Document() {
  TTitlePageFields fields;
  fields.Heading = "Министерство образования";
  fields.WorkName = "Отчёт";
  StringTextOutput out;
  WriteTitlePage(fields, out);
  return out.Bytes();
}

// A temporary folder of a short path: /tmp's on POSIX.
class ShortTempDir {
 public:
#ifdef _WIN32
  const fs::path& path() const { return folder_.path(); }

 private:
  TempDir folder_;
#else
  ShortTempDir() {
    std::string pattern = "/tmp/zorbal-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
    // As /tmp itself: the browser's user (root's is another) must enter it.
    ::chmod(pattern.c_str(), 0755);
  }
  ~ShortTempDir() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
#endif
};

class PdfWriter : public testing::Test {
 protected:
  // What the failed write said; empty when it did not fail.
  std::string Failure(const std::string& target, const PdfOptions& options) {
    try {
      WritePdf(Document(), target, options);
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }
  PdfOptions StandIn() const {
    PdfOptions options;
    options.browser = StandInBrowser();
    return options;
  }

  TempDir folder_;
  StandInRecord records_;
  const std::string& record_ = records_.file;
  // Export folders of our own, so that what is left there is this test's; short, as a
  // browser's socket path below it must be (PdfFiles_posix.cpp).
  ShortTempDir temporary_;
  ScopedEnvironment ownTemporary_{"TMPDIR", temporary_.path().string()};
#ifdef _WIN32
  ScopedEnvironment ownTmp_{"TMP", Utf8(temporary_.path())};
  ScopedEnvironment ownTemp_{"TEMP", Utf8(temporary_.path())};
#endif
};

// The profile folder the browser was given, from its arguments.
std::string ProfileOf(const testing_support::StandInRun& run) {
  for (const std::string& a : run.arguments)
    if (a.rfind("--user-data-dir=", 0) == 0) return a.substr(16);
  return {};
}

TEST_F(PdfWriter, PrintsThePageWithThePrintSheetFromMemoryInAPrivateProfileAndReplacesTheTarget) {
  const std::string target = folder_.file("отчёт.pdf");
  WriteBytes(PathOf(target), "an older file");
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");

  ASSERT_EQ(Failure(target, StandIn()), "");

  EXPECT_EQ(ReadBytes(PathOf(target)).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"отчёт.pdf"}) << "no temporary left";
  // The page as it was served over the pipe: the document and the print sheet, nothing else.
  EXPECT_EQ(ReadBytes(PathOf(record_ + ".page")), ForPrint(Document(), ""));

  const auto run = ReadStandInRecord(record_);
  const auto& arguments = run.arguments;
  ASSERT_FALSE(arguments.empty());
  const auto has = [&](const std::string& argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
  };
  EXPECT_TRUE(has("--headless"));
  EXPECT_TRUE(has("--remote-debugging-pipe"));
  for (const std::string& a : arguments) {
    EXPECT_EQ(a.find("file:"), std::string::npos) << "no page file: " << a;
    EXPECT_EQ(a.find("--remote-debugging-port"), std::string::npos) << "no port: " << a;
  }
  const fs::path profile = PathOf(ProfileOf(run));
  ASSERT_FALSE(profile.empty());
  // The private folder, the browser's own folder in it, and its profile inside that.
  EXPECT_EQ(profile.parent_path().parent_path().parent_path(), temporary_.path());
  EXPECT_FALSE(fs::exists(profile.parent_path().parent_path())) << "the private folder is removed";
  EXPECT_FALSE(has("--no-sandbox")) << "never, as root neither";
#ifndef _WIN32
  // As root the browser runs under an id of its own that no account names.
  if (::geteuid() == 0) {
    EXPECT_GE(run.uid, 2000000000L);
    EXPECT_LT(run.uid, 2000001000L);
    EXPECT_EQ(::getpwuid(static_cast<uid_t>(run.uid)), nullptr);
  } else {
    EXPECT_EQ(run.uid, static_cast<long>(::geteuid()));
  }
#else
  EXPECT_EQ(arguments.back().rfind("--remote-debugging-io-pipes=", 0), 0u) << arguments.back();
#endif
  EXPECT_TRUE(has("--host-resolver-rules=MAP * ~NOTFOUND"));
}

// A batch goes through one browser: each page is served to the same one, and the browser
// ends when the batch does.
TEST_F(PdfWriter, ABatchIsPrintedByOneBrowser) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  long browser = 0;
  {
    PdfPrinter printer(StandIn());
    PdfOptions options;
    options.printer = &printer;
    for (int page = 1; page <= 3; ++page) {
      const std::string target = folder_.file("копия " + std::to_string(page) + ".pdf");
      ASSERT_EQ(Failure(target, options), "") << "page " << page;
      EXPECT_EQ(ReadBytes(PathOf(target)).rfind("%PDF-", 0), 0u);
    }
    const std::string record = ReadBytes(PathOf(record_));
    std::size_t pages = 0;
    for (std::size_t at = record.find("\npage\n"); at != std::string::npos;
         at = record.find("\npage\n", at + 1))
      ++pages;
    EXPECT_EQ(pages, 3u) << "one start, three pages: " << record;
    browser = ReadStandInRecord(record_).pid;
  }
  EXPECT_TRUE(ProcessGone(browser)) << "the browser ends with the batch";
  EXPECT_TRUE(NamesIn(temporary_.path()).empty()) << "no export folder left";
}

#ifndef _WIN32
// A saved PDF is a file of the user's, readable as the HTML copy beside it is, not the
// private mode of the settings file that the same replace primitive writes.
TEST_F(PdfWriter, ThePdfGetsTheModeOfAnyNewFileOfTheUser) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const std::string target = folder_.file("отчёт.pdf");
  const mode_t previous = ::umask(027);
  const std::string failure = Failure(target, StandIn());
  ::umask(previous);
  ASSERT_EQ(failure, "");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}
#endif

// Paths with blanks and Cyrillic letters, for the browser itself and for the target,
// reach it as whole arguments: an argument vector, and on Windows a command line quoted
// for the program's own parser.
TEST_F(PdfWriter, ABrowserAndATargetInFoldersWithBlanksAndCyrillicGetWholeArguments) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  const fs::path programs = folder_.path() / u8"Мои программы" / u8"браузер для теста";
  fs::create_directories(programs);
  const fs::path copy = programs / PathOf(StandInBrowser()).filename();
  fs::copy_file(PathOf(StandInBrowser()), copy);
  fs::permissions(copy, fs::perms::owner_all, fs::perm_options::add);
  fs::create_directory(folder_.path() / u8"мой отчёт");
  const std::string target = folder_.file("мой отчёт/титульный лист.pdf");
  PdfOptions options;
  options.browser = Utf8(copy);

  ASSERT_EQ(Failure(target, options), "");

  EXPECT_EQ(ReadBytes(PathOf(target)).rfind("%PDF-", 0), 0u);
  const auto run = ReadStandInRecord(record_);
  ASSERT_FALSE(run.arguments.empty());
  EXPECT_EQ(run.arguments.front(), *options.browser);
  const std::string profile = ProfileOf(run);
  EXPECT_EQ(PathOf(profile).parent_path().parent_path().parent_path(), temporary_.path())
      << profile;
#ifdef _WIN32
  EXPECT_EQ(run.commandLine.rfind("\"" + *options.browser + "\" --headless ", 0), 0u)
      << run.commandLine;
  EXPECT_NE(run.commandLine.find(" --user-data-dir=" + profile + " "), std::string::npos)
      << run.commandLine;
#endif
}

struct FailureCase {
  const char* name;
  const char* mode;  // what the stand-in does
  enum class Target { Existing, FolderGone, ReadOnly } target;
  const char* message;       // a part of the message
  bool findBrowser = false;  // search the system instead of naming the stand-in
  bool missingBrowser = false;
};

class PdfWriterFailure : public PdfWriter, public testing::WithParamInterface<FailureCase> {};

TEST_P(PdfWriterFailure, SaysWhyAndLeavesTheTargetAsItWas) {
  const FailureCase& row = GetParam();
  const ScopedEnvironment mode("ZORBAL_STANDIN", row.mode);
  std::string target = folder_.file("копия.pdf");
  if (row.target == FailureCase::Target::FolderGone) target = folder_.file("нет такой/копия.pdf");
  if (row.target != FailureCase::Target::FolderGone) WriteBytes(PathOf(target), "an older file");
  if (row.target == FailureCase::Target::ReadOnly) {
    if (PermissionsIgnored(folder_.path())) GTEST_SKIP() << "read-only files bind no one here";
    SetReadOnly(PathOf(target), true);
  }

  PdfOptions options = StandIn();
  // Short for the browser that hangs; the others must end on their own however loaded the
  // machine is, and a program takes a while to start under Wine.
  const bool hangs = std::string(row.mode) == "hang";
  options.timeLimit = hangs ? 3s : 60s;
  if (row.missingBrowser) options.browser = folder_.file("нет браузера.exe");
  // A machine with no browser: nothing on PATH, nothing chosen; under Wine the registry and
  // the program folders of the test prefix hold none.
  const ScopedEnvironment noChoice("ZORBAL_BROWSER", std::nullopt);
  const ScopedEnvironment emptyPath("PATH", records_.folder.file("empty"));
  if (row.findBrowser) options.browser = std::nullopt;

  const std::string said = Failure(target, options);
  EXPECT_NE(said.find(row.message), std::string::npos) << said;
  if (row.target == FailureCase::Target::FolderGone) {
    EXPECT_FALSE(fs::exists(PathOf(target).parent_path()));
  } else {
    EXPECT_EQ(ReadBytes(PathOf(target)), "an older file");
    EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"копия.pdf"})
        << "no temporary left";
  }
  if (hangs) {
    const auto run = ReadStandInRecord(record_);
    ASSERT_NE(run.pid, 0);
    EXPECT_TRUE(ProcessGone(run.pid)) << "the browser is ended at the time limit";
  }
  EXPECT_TRUE(NamesIn(temporary_.path()).empty()) << "no export folder left";
}

using Target = FailureCase::Target;
INSTANTIATE_TEST_SUITE_P(
    Rows, PdfWriterFailure,
    testing::Values(
        FailureCase{"NoBrowser", "pdf", Target::Existing,
                    "Chromium, Google Chrome или Microsoft Edge", true},
        FailureCase{"BrowserCannotStart", "pdf", Target::Existing, "Не удалось запустить браузер",
                    false, true},
        FailureCase{"NonZeroExit", "fail:3", Target::Existing,
                    "завершился с кодом 3. Браузер сообщил: «stand-in: printing failed»"},
        FailureCase{"EndsAtOnce", "nothing", Target::Existing, "не записал PDF"},
        FailureCase{"PrintsSomethingElse", "garbage", Target::Existing, "не записал PDF"},
        FailureCase{"PrintsHalfAPdf", "truncated", Target::Existing, "неполный PDF"},
        FailureCase{"PageLeftItsAddress", "elsewhere", Target::Existing,
                    "страница ушла со своего адреса"},
        FailureCase{"RefusesToPrint", "refuse", Target::Existing,
                    "Браузер не смог создать PDF. Браузер сообщил: «Printing failed»"},

        FailureCase{"TimeLimit", "hang", Target::Existing, "за 3 с и был остановлен"},
        FailureCase{"TargetFolderGone", "pdf", Target::FolderGone, "Invalid filename"},
        FailureCase{"TargetReadOnly", "pdf", Target::ReadOnly, "File access denied"}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

// A browser that dies while it prints says how it ended.
#ifdef _WIN32
const FailureCase kBrowserDies{"BrowserDies", "crash", Target::Existing, "завершился с кодом 70"};
#else
const FailureCase kBrowserDies{"BrowserDies", "crash", Target::Existing, "прерван сигналом 9"};
#endif
INSTANTIATE_TEST_SUITE_P(Crash, PdfWriterFailure, testing::Values(kBrowserDies),
                         [](const testing::TestParamInfo<FailureCase>& row) {
                           return row.param.name;
                         });

TEST_F(PdfWriter, ACancelEndsTheBrowserAtOnceAndLeavesTheTargetAsItWas) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "hang");
  const std::string target = folder_.file("копия.pdf");
  WriteBytes(PathOf(target), "an older file");
  PdfOptions options = StandIn();
  // Cancelled once the stand-in has said who it is.
  options.cancelled = [&] {
    return fs::exists(PathOf(record_)) && ReadStandInRecord(record_).pid != 0;
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(WritePdf(Document(), target, options), EPdfCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "not the time limit";
  EXPECT_TRUE(ProcessGone(ReadStandInRecord(record_).pid));
  EXPECT_EQ(ReadBytes(PathOf(target)), "an older file");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"копия.pdf"});
  EXPECT_TRUE(NamesIn(temporary_.path()).empty());
}

// A name as long as the file system allows: the temporary beside it has room too.
TEST_F(PdfWriter, AnyNameTheHtmlSaveTakesThePdfSaveTakes) {
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  std::string name;
#ifdef _WIN32
  // The whole path within MAX_PATH, as the HTML save's CreateFileW takes it; Latin
  // letters, since under Wine the Linux limit of 255 bytes a name holds as well.
  const std::size_t room = 259 - folder_.path().wstring().size() - 1 - 4;
  while (Widen(name).size() < room) name += "z";
#else
  while (name.size() + 2 + 4 <= 255) name += "ё";
#endif
  const std::string target = folder_.file(name + ".pdf");
  ASSERT_EQ(Failure(target, StandIn()), "");
  EXPECT_EQ(ReadBytes(PathOf(target)).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{name + ".pdf"});
}

#ifndef _WIN32
// However the program ends, its browser ends with it; what the killed run left, the next
// run removes.
TEST_F(PdfWriter, AKilledProgramLeavesNoBrowserRunningAndTheNextRunClearsItsFolder) {
  const std::string target = folder_.file("копия.pdf");
  WriteBytes(PathOf(target), "an older file");
  const pid_t exporting = ::fork();
  ASSERT_GE(exporting, 0);
  if (exporting == 0) {
    ::setenv("ZORBAL_STANDIN", "hang", 1);
    PdfOptions options = StandIn();
    try {
      WritePdf(Document(), target, options);
    } catch (...) {
    }
    ::_exit(0);
  }
  long browser = 0;
  for (int i = 0; i < 3000 && browser == 0; ++i) {
    std::this_thread::sleep_for(10ms);
    if (fs::exists(PathOf(record_))) browser = ReadStandInRecord(record_).pid;
  }
  ::kill(exporting, SIGKILL);
  int status = 0;
  ::waitpid(exporting, &status, 0);
  ASSERT_NE(browser, 0) << "the stand-in never started";
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = ProcessGone(browser);
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone) << "the browser runs on after the program was killed";
  EXPECT_EQ(ReadBytes(PathOf(target)), "an older file");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"копия.pdf"});
  EXPECT_EQ(NamesIn(temporary_.path()).size(), 1u) << "the killed run's folder";

  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  ASSERT_EQ(Failure(target, StandIn()), "");
  EXPECT_TRUE(NamesIn(temporary_.path()).empty());
}
#endif

#ifndef _WIN32
// A full disk never replaces a file: the copy over the target fails as the file rules say
// for it, "I/O error 112". Run in a child with a small file system of its own (a mount
// namespace, inside a user namespace when not root).
TEST_F(PdfWriter, AFullDiskSaysSoAndLeavesTheTargetAsItWas) {
  {
    const std::string mount = temporary_.path().string() + "/t";
    fs::create_directory(mount);
    const std::string result = records_.folder.file("t.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream out(result);
      const uid_t user = ::getuid();
      const gid_t group = ::getgid();
      const auto put = [](const char* file, const std::string& text) {
        std::ofstream map(file);
        map << text;
        return static_cast<bool>(map.flush());
      };
      const bool own = user == 0
                           ? ::unshare(CLONE_NEWNS) == 0
                           : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                 put("/proc/self/setgroups", "deny") &&
                                 put("/proc/self/uid_map",
                                     std::to_string(user) + " " + std::to_string(user) + " 1") &&
                                 put("/proc/self/gid_map",
                                     std::to_string(group) + " " + std::to_string(group) + " 1");
      if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0) {
        out << "skip " << std::strerror(errno) << "\n";
        ::_exit(0);
      }
      std::string target = folder_.file("копия.pdf");
      WriteBytes(PathOf(target), "an older file");
      {
        target = mount + "/копия.pdf";
        WriteBytes(PathOf(target), "an older file");
        std::ofstream filler(mount + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
        ::setenv("ZORBAL_STANDIN", "pdf", 1);
      }
      try {
        out << "said " << Failure(target, StandIn()) << "\n";
        out << "target " << ReadBytes(PathOf(target)) << "\n";
        for (const std::string& name : NamesIn(PathOf(target).parent_path()))
          out << "name " << name << "\n";
      } catch (const std::exception& e) {
        out << "failed " << e.what() << "\n";
      }
      out.flush();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string said = ReadBytes(PathOf(result));
    if (said.rfind("skip ", 0) == 0) GTEST_SKIP() << "no file system of the test's own: " << said;
    EXPECT_NE(said.find("said I/O error 112\n"), std::string::npos) << said;
    EXPECT_NE(said.find("target an older file\n"), std::string::npos) << said;
    EXPECT_EQ(said.find(".tmp-"), std::string::npos) << said;
  }
}
#endif

// A killed run's export folder goes at the next run; one that a running export holds,
// or one still being made (no "held" file yet), stays.
TEST_F(PdfWriter, ExportFoldersLeftByKilledRunsGoAtTheNextRunAndHeldOnesStay) {
  const fs::path left = temporary_.path() / "zorbal-pdf-left";
  const fs::path held = temporary_.path() / "zorbal-pdf-held";
  const fs::path making = temporary_.path() / "zorbal-pdf-making";
  for (const fs::path& folder : {left, held, making}) fs::create_directories(folder / "browser");
  WriteBytes(left / "held", "");
  fs::create_directories(left / "browser" / "profile" / "Default");
  WriteBytes(left / "browser" / "profile" / "Default" / "state", "x");
#ifdef _WIN32
  WriteBytes(held / "held", "");
  const HANDLE holding = CreateFileW((held / "held").wstring().c_str(), GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
#else
  WriteBytes(held / "held", "");
  const int holding = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(holding, 0);
  ASSERT_EQ(::flock(holding, LOCK_EX), 0);
#endif
  const ScopedEnvironment mode("ZORBAL_STANDIN", "pdf");
  ASSERT_EQ(Failure(folder_.file("копия.pdf"), StandIn()), "");
#ifdef _WIN32
  CloseHandle(holding);
#else
  ::close(holding);
#endif
  EXPECT_EQ(NamesIn(temporary_.path()),
            (std::vector<std::string>{"zorbal-pdf-held", "zorbal-pdf-making"}));
}

TEST_F(PdfWriter, AnUnusableTemporaryFolderIsNamed) {
  const std::string missing = folder_.file("нет папки");
  const ScopedEnvironment gone("TMPDIR", missing);
#ifdef _WIN32
  const ScopedEnvironment goneTmp("TMP", missing);
  const ScopedEnvironment goneTemp("TEMP", missing);
#endif
  const std::string said = Failure(folder_.file("копия.pdf"), StandIn());
  EXPECT_NE(said.find("Во временной папке"), std::string::npos) << said;
  EXPECT_NE(said.find("нет папки"), std::string::npos) << said;
}

TEST_F(PdfWriter, AWorkingFileThatCannotBeReadFailsAsTheHtmlSaveDoesAndTouchesNoTarget) {
  const std::string target = folder_.file("копия.pdf");
  PdfOptions options = StandIn();
  try {
    WritePdfOfFile(folder_.file("temp.html"), target, options);
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  EXPECT_FALSE(fs::exists(PathOf(target)));
}

}  // namespace
