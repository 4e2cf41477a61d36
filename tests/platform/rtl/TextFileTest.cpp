#include "platform/rtl/TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "LineRuleCases.h"
#include "platform/rtl/InOutError.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FifoWatchdog.h"
#endif

namespace fs = std::filesystem;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::SetReadOnly;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

void ExpectInOutError(const std::function<void()>& action, int code, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no EInOutError; expected " << code;
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, code);
    EXPECT_EQ(e.Message(), message);
  }
}

class TextFileTest : public testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.file(name); }
  fs::path FsPath(const char* name) const { return dir_.path() / name; }

  TempDir dir_;
};

TEST_F(TextFileTest, WritesEachLineWithCrLfAndReplacesTheOldContent) {
  WriteBytes(FsPath("out.html"), std::string(5000, 'o'));
  TextFile file;
  file.Rewrite(Path("out.html"));
  EXPECT_TRUE(file.IsOpen());
  file.WriteLn("first");
  file.WriteLn("");
  file.WriteLn(std::string("nul\0inside\xC2", 11));
  file.CloseFile();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadBytes(FsPath("out.html")), std::string("first\r\n\r\nnul\0inside\xC2\r\n", 22));
}

TEST_F(TextFileTest, TakesUtf8Names) {
  TextFile file;
  file.Rewrite(Path("Титульный лист.html"));
  file.WriteLn("x");
  file.CloseFile();
  EXPECT_EQ(ReadBytes(dir_.path() / fs::path(u8"Титульный лист.html")), "x\r\n");
}

TEST_F(TextFileTest, CopiesByTheLineRules) {
  for (const LineRuleCase& c : LineRuleCases()) {
    SCOPED_TRACE(c.name);
    WriteBytes(FsPath("source"), c.file);
    TextFile source, target;
    source.Reset(Path("source"));
    target.Rewrite(Path("copy"));
    while (!source.Eof()) target.WriteLn(source.ReadLn());
    target.CloseFile();
    source.CloseFile();
    EXPECT_EQ(ReadBytes(FsPath("copy")), c.copy);
  }
}

// CopyLn hands a long line to the target a buffer at a time; these lines are longer
// than the reader's and the writer's buffers (64 KiB each), or many, and put their line
// ends and stops on and around the buffers' edges.
TEST_F(TextFileTest, CopiesLinesLongerThanEveryBufferByTheLineRules) {
  constexpr std::size_t kBuffer = 64 * 1024;
  const std::string edge(kBuffer - 1, 'e');  // a CR here is the buffer's last byte
  const std::string huge(3 * kBuffer + 7, 'h');
  std::vector<LineRuleCase> cases = LineRuleCases();
  cases.push_back({"CR LF across the buffer edge", edge + "\r\nz\r\n", edge + "\r\nz\r\n"});
  cases.push_back({"lone CR at the buffer edge", edge + "\rz\r\n", edge + "z\r\n"});
  cases.push_back({"line of exactly one buffer", std::string(kBuffer, 'b') + "\r\n",
                   std::string(kBuffer, 'b') + "\r\n"});
  cases.push_back({"short lines then a long one", "a\r\nb\n" + huge + "\r\nc",
                   "a\r\nb\r\n" + huge + "\r\nc\r\n"});
  cases.push_back(
      {"lone CRs all through a long line", huge + "\r" + huge + "\r\r\n", huge + huge + "\r\n"});
  cases.push_back({"byte 26 deep in a long line",
                   huge + "\x1A"
                          "after\r\n",
                   huge + "\r\n"});
  cases.push_back({"long last line without its end", huge, huge + "\r\n"});
  // Short CR LF lines on both sides of the reader's buffer edge, broken by the others.
  std::string runs;
  for (int line = 0; line < 1500; ++line) runs += std::string(line % 97, 'r') + "\r\n";
  cases.push_back({"runs of CR LF lines across the buffer edge", runs + "a\nb\rc\r\n" + runs,
                   runs + "a\r\nbc\r\n" + runs});
  cases.push_back({"a CR LF line cut by the buffer edge", runs.substr(0, kBuffer + 1) + "\r\n",
                   runs.substr(0, kBuffer + 1) + "\r\n"});
  for (const LineRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(FsPath("source"), c.file);
    TextFile source, target;
    source.Reset(Path("source"));
    target.Rewrite(Path("copy"));
    while (!source.Eof()) source.CopyLn(target);
    EXPECT_TRUE(source.Eof());
    EXPECT_EQ(source.ReadLn(), "");  // the end stays the end
    target.CloseFile();
    source.CloseFile();
    EXPECT_EQ(ReadBytes(FsPath("copy")), c.copy);
  }
}

TEST_F(TextFileTest, CopiesALineOnlyBetweenAnInputAndAnOutput) {
  WriteBytes(FsPath("in"), "one\r\ntwo\r\n");
  TextFile closed, input, output;
  input.Reset(Path("in"));
  output.Rewrite(Path("out"));
  ExpectInOutError([&] { closed.CopyLn(output); }, 103, "I/O error 103");
  ExpectInOutError([&] { output.CopyLn(output); }, 104, "I/O error 104");
  // As ReadLn then WriteLn: the line is read before the target is found wanting.
  ExpectInOutError([&] { input.CopyLn(closed); }, 103, "I/O error 103");
  ExpectInOutError([&] { input.CopyLn(input); }, 105, "I/O error 105");
  EXPECT_TRUE(input.Eof());
  output.CloseFile();
  EXPECT_EQ(ReadBytes(FsPath("out")), "");
}

TEST_F(TextFileTest, ReportsFailedOpensByTheirWindowsCode) {
  WriteBytes(FsPath("plain"), "x");
  fs::create_directory(FsPath("folder"));
  const struct {
    const char* name;
    bool write;
    std::string path;
    int code;
    const char* message;
  } cases[] = {
      {"write into a missing folder", true, Path("missing/temp.html"), 3, "Invalid filename"},
      {"read from a missing folder", false, Path("missing/temp.html"), 3, "Invalid filename"},
      {"read a missing file", false, Path("temp.html"), 2, "File not found"},
      {"write below a file", true, Path("plain/temp.html"), 3, "Invalid filename"},
      {"write a folder", true, Path("folder"), 5, "File access denied"},
      {"read a folder", false, Path("folder"), 5, "File access denied"},
      {"write an empty name", true, "", 3, "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file;
    ExpectInOutError([&] { c.write ? file.Rewrite(c.path) : file.Reset(c.path); }, c.code, c.message);
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_FALSE(fs::exists(FsPath("missing")));
  EXPECT_FALSE(fs::exists(FsPath("temp.html")));
}

TEST_F(TextFileTest, DeniesWritingAReadOnlyFileAndLeavesItAlone) {
  if (PermissionsIgnored(dir_.path())) GTEST_SKIP() << "running as root, which ignores the read-only bit";
  WriteBytes(FsPath("temp.html"), "old\r\n");
  SetReadOnly(FsPath("temp.html"), true);
  TextFile file;
  ExpectInOutError([&] { file.Rewrite(Path("temp.html")); }, 5, "File access denied");
  EXPECT_EQ(ReadBytes(FsPath("temp.html")), "old\r\n");
  file.Reset(Path("temp.html"));  // reading it is still allowed
  EXPECT_EQ(file.ReadLn(), "old");
}

TEST_F(TextFileTest, DeniesCreatingAFileInAnUnwritableFolder) {
  if (PermissionsIgnored(dir_.path())) GTEST_SKIP() << "running as root, which ignores folder permissions";
#ifdef _WIN32
  // Wine, like Windows, ignores the read-only attribute of a folder; the root
  // of the file system is one that an ordinary user cannot write.
  const std::string path = "Z:\\zorbal-unwritable-folder-test.html";
#else
  fs::create_directory(FsPath("locked"));
  SetReadOnly(FsPath("locked"), true);
  const std::string path = Path("locked/temp.html");
#endif
  TextFile file;
  ExpectInOutError([&] { file.Rewrite(path); }, 5, "File access denied");
  EXPECT_FALSE(fs::exists(fs::path(std::u8string(path.begin(), path.end()))));
}

TEST_F(TextFileTest, AWriterKeepsOthersOutAndItsFileIntact) {
  // More than one buffer's worth, so the writer's bytes are on disk already.
  const std::string line(100'000, 'w');
  TextFile writer;
  writer.Rewrite(Path("temp.html"));
  writer.WriteLn(line);
  const auto sizeOnDisk = fs::file_size(FsPath("temp.html"));
  ASSERT_GT(sizeOnDisk, 0u);

  TextFile other;
  ExpectInOutError([&] { other.Rewrite(Path("temp.html")); }, 32, "I/O error 32");
  EXPECT_EQ(fs::file_size(FsPath("temp.html")), sizeOnDisk);
  ExpectInOutError([&] { other.Reset(Path("temp.html")); }, 32, "I/O error 32");

  writer.CloseFile();
  EXPECT_EQ(ReadBytes(FsPath("temp.html")), line + "\r\n");
  other.Rewrite(Path("temp.html"));  // free again once closed
  other.CloseFile();
}

TEST_F(TextFileTest, ReadersShareAFileThatNobodyMayWrite) {
  WriteBytes(FsPath("temp.html"), "old\r\n");
  TextFile reader1, reader2, writer;
  reader1.Reset(Path("temp.html"));
  reader2.Reset(Path("temp.html"));
  // Saving the working file onto itself: the target is the open source.
  ExpectInOutError([&] { writer.Rewrite(Path("temp.html")); }, 32, "I/O error 32");
  EXPECT_EQ(reader1.ReadLn(), "old");
  EXPECT_EQ(reader2.ReadLn(), "old");
  EXPECT_EQ(ReadBytes(FsPath("temp.html")), "old\r\n");

  reader1.CloseFile();
  ExpectInOutError([&] { writer.Rewrite(Path("temp.html")); }, 32, "I/O error 32");
  reader2.CloseFile();
  writer.Rewrite(Path("temp.html"));
  writer.CloseFile();
  EXPECT_EQ(ReadBytes(FsPath("temp.html")), "");
}

TEST_F(TextFileTest, ClosesAFileLeftOpenWhenItGoesAway) {
  {
    TextFile file;
    file.Rewrite(Path("temp.html"));
    file.WriteLn("kept");
  }
  EXPECT_EQ(ReadBytes(FsPath("temp.html")), "kept\r\n");
  TextFile again;
  again.Rewrite(Path("temp.html"));
  again.CloseFile();
}

TEST_F(TextFileTest, RefusesOperationsTheFileIsNotOpenFor) {
  WriteBytes(FsPath("in"), "x\r\n");
  TextFile closed, input, output;
  input.Reset(Path("in"));
  output.Rewrite(Path("out"));
  ExpectInOutError([&] { closed.WriteLn("x"); }, 103, "I/O error 103");
  ExpectInOutError([&] { closed.CloseFile(); }, 103, "I/O error 103");
  ExpectInOutError([&] { (void)closed.Eof(); }, 103, "I/O error 103");
  ExpectInOutError([&] { (void)output.ReadLn(); }, 104, "I/O error 104");
  ExpectInOutError([&] { input.WriteLn("x"); }, 105, "I/O error 105");
  EXPECT_EQ(input.ReadLn(), "x");
}

#ifndef _WIN32
TEST_F(TextFileTest, ReportsAFullDiskAndReleasesTheFile) {
  {
    SCOPED_TRACE("failure at the close, which writes out the buffer");
    TextFile file;
    file.Rewrite("/dev/full");
    for (int line = 0; line < 115; ++line) file.WriteLn("<p>&nbsp;");
    ExpectInOutError([&] { file.CloseFile(); }, 112, "I/O error 112");
    EXPECT_FALSE(file.IsOpen());
  }
  {
    SCOPED_TRACE("failure at a line that fills the buffer");
    TextFile file;
    file.Rewrite("/dev/full");
    ExpectInOutError([&] { file.WriteLn(std::string(100'000, 'x')); }, 112, "I/O error 112");
    EXPECT_FALSE(file.IsOpen());
  }
}

// A FIFO is no file: it is refused at once, by the code Windows gives for a Linux special
// file on its disks, and no open waits for the other end. Devices still open as they are.
TEST_F(TextFileTest, RefusesAFifoAtOnceAndStillOpensDevices) {
  constexpr int kCannotBeAccessed = 1920;
  const char* const kMessage = "I/O error 1920";
  ASSERT_EQ(::mkfifo(FsPath("temp.html").c_str(), 0600), 0);
  {
    SCOPED_TRACE("nobody at the other end");
    testing_support::FifoWatchdog watchdog(FsPath("temp.html"));
    TextFile writer, reader;
    ExpectInOutError([&] { writer.Rewrite(Path("temp.html")); }, kCannotBeAccessed, kMessage);
    ExpectInOutError([&] { reader.Reset(Path("temp.html")); }, kCannotBeAccessed, kMessage);
    EXPECT_FALSE(writer.IsOpen() || reader.IsOpen());
    EXPECT_FALSE(watchdog.Fired()) << "an open waited for the FIFO's other end";
  }
  {
    SCOPED_TRACE("someone reading it");
    const int reading = ::open(FsPath("temp.html").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);
    TextFile writer;
    ExpectInOutError([&] { writer.Rewrite(Path("temp.html")); }, kCannotBeAccessed, kMessage);
    char byte = 0;
    EXPECT_LE(::read(reading, &byte, 1), 0) << "nothing reached the reader";
    ::close(reading);
  }
  {
    SCOPED_TRACE("a device");
    TextFile sink, source;
    sink.Rewrite("/dev/null");
    sink.WriteLn("x");
    sink.CloseFile();
    source.Reset("/dev/null");
    EXPECT_TRUE(source.Eof());
    source.CloseFile();
  }
  struct stat info {};
  ASSERT_EQ(::stat(FsPath("temp.html").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is left as it was";
}

// A file-size limit makes writes to an ordinary (and so share-locked) file fail
// part-way; the failed file must not keep its lock.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // else the write kills the process
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

TEST_F(TextFileTest, AFailedWriteOrCloseReleasesTheFile) {
  constexpr int kFileTooLarge = 223;
  FileSizeLimit limit(1000);
  {
    SCOPED_TRACE("failed write");
    TextFile file;
    file.Rewrite(Path("temp.html"));
    ExpectInOutError([&] { file.WriteLn(std::string(100'000, 'x')); }, kFileTooLarge, "I/O error 223");
    EXPECT_FALSE(file.IsOpen());
    TextFile next;
    next.Rewrite(Path("temp.html"));
    next.WriteLn("next");
    next.CloseFile();
    EXPECT_EQ(ReadBytes(FsPath("temp.html")), "next\r\n");
  }
  {
    SCOPED_TRACE("failed close");
    TextFile file;
    file.Rewrite(Path("temp.html"));
    file.WriteLn(std::string(2000, 'x'));
    ExpectInOutError([&] { file.CloseFile(); }, kFileTooLarge, "I/O error 223");
    EXPECT_EQ(fs::file_size(FsPath("temp.html")), 1000u);  // what reached the disk stays
    TextFile next;
    next.Rewrite(Path("temp.html"));
    next.CloseFile();
  }
}

TEST_F(TextFileTest, AFailedWriteInALongLineEndsTheCopyOnceTheLineIsRead) {
  constexpr int kFileTooLarge = 223;
  WriteBytes(FsPath("source"), "first\r\n" + std::string(300'000, 'x') + "\r\nnext\r\n");
  FileSizeLimit limit(100'000);
  TextFile source, target;
  source.Reset(Path("source"));
  target.Rewrite(Path("copy"));
  source.CopyLn(target);
  ExpectInOutError([&] { source.CopyLn(target); }, kFileTooLarge, "I/O error 223");
  EXPECT_FALSE(target.IsOpen());
  // The failing line was read to its end, as ReadLn would have read it.
  EXPECT_EQ(source.ReadLn(), "next");
  source.CloseFile();
  const std::string copy = ReadBytes(FsPath("copy"));
  EXPECT_LE(copy.size(), 100'000u);
  EXPECT_EQ(copy, ("first\r\n" + std::string(300'000, 'x')).substr(0, copy.size()));
  TextFile next;  // and the copy is free again
  next.Rewrite(Path("copy"));
  next.CloseFile();
}

// CopyLn passes a line on a piece at a time; a write that fails part-way must end the
// copy as WriteLn(ReadLn()) ends it: the same error, the same bytes on disk, the target
// released and the source just past the line whose write failed.
TEST_F(TextFileTest, AFailedWriteEndsCopyLnWhereWriteLnOfReadLnWouldEnd) {
  constexpr int kFileTooLarge = 223;
  constexpr std::size_t kBuffer = 64 * 1024;
  std::string file;
  // CR LF lines between LF lines, whose copies gain a CR each, and long lines, so that
  // the writer's buffers end at a different place in the lines each time.
  for (int line = 0; line < 4000; ++line) {
    file += std::to_string(line) + std::string(line % 150, 'x') + (line % 9 == 0 ? "\n" : "\r\n");
    if (line % 900 == 0) file += "lone\rCR\r\n";
    if (line % 1300 == 0) file += std::string(kBuffer + line, 'L') + "\r\n";
  }
  WriteBytes(FsPath("source"), file);
  struct Outcome {
    int error = 0;
    std::string copy;
    std::string nextLine;
  };
  using Copier = std::function<void(TextFile& source, TextFile& target)>;
  const auto copyUntilItFails = [&](const Copier& copier, rlim_t limit) {
    Outcome outcome;
    FileSizeLimit sizeLimit(limit);
    TextFile source, target;
    source.Reset(Path("source"));
    target.Rewrite(Path("copy"));
    try {
      while (!source.Eof()) copier(source, target);
      target.CloseFile();
    } catch (const EInOutError& e) {
      outcome.error = e.ErrorCode;
    }
    EXPECT_FALSE(target.IsOpen());
    outcome.nextLine = source.ReadLn();
    source.CloseFile();
    outcome.copy = ReadBytes(FsPath("copy"));
    return outcome;
  };
  // Limits on and around the edges of the writer's buffers, which it hands out whole.
  for (const rlim_t limit : {rlim_t{1}, rlim_t{kBuffer - 1}, rlim_t{kBuffer}, rlim_t{kBuffer + 1},
                             rlim_t{100'000}, rlim_t{2 * kBuffer + 3}, rlim_t{4 * kBuffer - 2}}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const Outcome whole = copyUntilItFails(
        [](TextFile& source, TextFile& target) { target.WriteLn(source.ReadLn()); }, limit);
    const Outcome byPiece =
        copyUntilItFails([](TextFile& source, TextFile& target) { source.CopyLn(target); }, limit);
    EXPECT_EQ(whole.error, kFileTooLarge);
    EXPECT_EQ(byPiece.error, whole.error);
    EXPECT_EQ(byPiece.nextLine, whole.nextLine);
    EXPECT_EQ(byPiece.copy.size(), whole.copy.size());
    EXPECT_TRUE(byPiece.copy == whole.copy);
  }
}
#endif

}  // namespace
