// Runs the real zorbal-render binary (its path comes from the build).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/rtl/TextFile.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "ZorbalVersion.h"
#include "titlepage/TitlePage.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn hands the child the
// environment as it is at that moment, including variables a test has just set.
extern char** environ;

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::StandInBrowser;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

struct Result {
  // Stays -1 when the tool could not be started or did not exit by itself; no test expects that
  // value.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A run the tool refuses: its arguments and input, and a part of what it says.
struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  // Looked for anywhere in the error output, so a case need not repeat the whole message.
  std::string mentions;
};

// Runs the tool as a child process whose three standard streams are files in dir_, then returns
// its exit code and both outputs as strings. GoogleTest builds a new fixture for each test, so
// tests share no files, but runs within one test overwrite "stdin", "stdout" and "stderr". Tests
// must keep those names, and "expected.html", for the fixture.
class RenderTest : public testing::Test {
 protected:
  // Runs zorbal-render with `arguments`, `input` on its standard input.
  Result Render(const std::vector<std::string>& arguments, const std::string& input = "") {
    // A file, not a pipe, holds the input, so the tool may exit without reading it and nothing
    // here blocks or gets a SIGPIPE.
    WriteBytes(dir_.path() / "stdin", input);
    return RenderFrom(arguments, (dir_.path() / "stdin").string());
  }

  // The same with standard input opened on `in`, whatever it is.
  Result RenderFrom(const std::vector<std::string>& arguments, const std::string& in) {
    std::vector<std::string> words = {ZORBAL_RENDER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only once words is complete: adding another string could reallocate
    // the vector and leave them dangling.
    for (std::string& word : words) argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const std::string out = (dir_.path() / "stdout").string();
    const std::string err = (dir_.path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // With output going to files, the child cannot stall on a full pipe while the parent sits in
    // waitpid, however long the page is. O_TRUNC drops what an earlier run in the same test left.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // posix_spawn does not search PATH, so ZORBAL_RENDER has to be a usable path. It returns the
    // error number itself, with 0 for success.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Result result;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return result;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and is reported as -1, so a crash cannot pass
    // for a refusal with code 1 or 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
  }

  // The same fields written by the program's own text file.
  std::string ThroughTextFile(const TTitlePageFields& fields) {
    // The expected bytes come from WriteTitlePage called in this process, so these tests check the
    // tool's own part (input, options, output), and what the page should look like is left to the
    // title page tests.
    TextFile file;
    file.Rewrite(dir_.file("expected.html"));
    WriteTitlePage(fields, file);
    file.CloseFile();
    return ReadBytes(dir_.path() / "expected.html");
  }

  TempDir dir_;
};

// Sets every field, among them cases that are easy to spoil on the way: markup in Heading, a
// single blank in Note, and a City outside the page's encoding. It has to agree with
// ExpectedFields, key by key.
const char* const kFieldsJson = R"({
  "Heading": "Министерство & <b>",
  "Institution": "ВУЗ",
  "Department": "Кафедра",
  "WorkName": "Отчёт №1",
  "Note": " ",
  "PerformerRole": "Выполнила:",
  "Performer": "Ёлкина",
  "GroupRole": "Поток:",
  "Group": "Г-1",
  "CheckerRole": "Проверил:",
  "Checker": "Щукин",
  "City": "東京",
  "Year": "2024",
  "VariantOn": true,
  "Variant": "7"
})";

TTitlePageFields ExpectedFields() {
  TTitlePageFields f;
  f.Heading = "Министерство & <b>";
  f.Institution = "ВУЗ";
  f.Department = "Кафедра";
  f.WorkName = "Отчёт №1";
  f.Note = " ";
  f.PerformerRole = "Выполнила:";
  f.Performer = "Ёлкина";
  f.GroupRole = "Поток:";
  f.Group = "Г-1";
  f.CheckerRole = "Проверил:";
  f.Checker = "Щукин";
  f.City = "東京";
  f.Year = "2024";
  f.VariantOn = true;
  f.Variant = "7";
  return f;
}

TEST_F(RenderTest, WritesWhatTheTextFileWritesWhereverTheFieldsComeFrom) {
  const std::string expected = ThroughTextFile(ExpectedFields());
  WriteBytes(dir_.path() / "fields.json", kFieldsJson);
  // The three ways to name the input: a path, a dash, and nothing at all, the last two both
  // reading standard input. The file case passes an empty input, so it would fail if the tool read
  // standard input instead.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {"file argument", {dir_.file("fields.json")}, ""},
      {"dash for standard input", {"-"}, kFieldsJson},
      {"no argument", {}, kFieldsJson},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Render(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
  }

  // With -o the page goes to the file alone and standard output stays empty.
  const Result toFile = Render({dir_.file("fields.json"), "-o", dir_.file("out.html")});
  EXPECT_EQ(toFile.exitCode, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadBytes(dir_.path() / "out.html"), expected);
}

TEST_F(RenderTest, TakesMissingKeysAsEmptyAndOff) {
  const Result result = Render({}, R"({"Variant": "hidden"})");
  EXPECT_EQ(result.exitCode, 0);
  TTitlePageFields fields;
  // The variant text is set but its switch is not, so the expected page is the one with the
  // variant hidden.
  fields.Variant = "hidden";
  EXPECT_EQ(result.out, ThroughTextFile(fields));
}

TEST_F(RenderTest, RejectsBadInputWithOneLine) {
  // Code 2 is for input or arguments the tool cannot use, code 1 for output it cannot write; the
  // cases with code 1 therefore pass "{}", which is valid input. Columns count from 1: the
  // cut-short text has 15 characters, so the error is at column 16, just past its end, and the bad
  // byte in the invalid UTF-8 case follows the quote at column 13, so it is at 14.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    int exitCode;
    std::string mentions;
  } cases[] = {
      {"unknown key", {}, R"({"Heading": "x", "Colour": "red"})", 2, "\"Colour\""},
      {"string expected", {}, R"({"Year": 2024})", 2, "\"Year\""},
      {"boolean expected", {}, R"({"VariantOn": "yes"})", 2, "\"VariantOn\""},
      {"malformed", {}, "{\n  \"Heading\": \"x\",\n  oops\n}", 2, "line 3, column 3"},
      {"cut short", {}, "{\"Heading\": \"x\"", 2, "line 1, column 16"},
      {"not an object", {}, R"("Heading")", 2, "object"},
      {"invalid UTF-8", {}, "{\"Heading\": \"\xFF\"}", 2, "line 1, column 14"},
      {"missing input file", {dir_.file("none.json")}, "", 2, "none.json"},
      {"two inputs", {"a.json", "b.json"}, "", 2, "usage: zorbal-render"},
      {"-o without a name", {"-o"}, "", 2, "usage: zorbal-render"},
      {"unknown option", {"-x"}, "", 2, "usage: zorbal-render"},
      {"output folder missing", {"-o", dir_.file("missing/out.html")}, "{}", 1, "Invalid filename"},
      {"a PDF needs a file", {"--pdf"}, "{}", 2, "usage: zorbal-render"},
      {"PDF folder missing", {"-o", dir_.file("missing/out.pdf")}, "{}", 1, "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Render(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    // One line feed in all, and the check below that it comes last, together mean exactly one
    // complete line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.back(), '\n');
  }
}

// The PDF, asked for by the name or by --pdf: the real browser of the machine, as for a user.
TEST_F(RenderTest, WritesTheOneA4PagePdfForANameEndingInPdfOrWithThePdfSwitch) {
  WriteBytes(dir_.path() / "fields.json", kFieldsJson);
  // The first name asks for a PDF by its ending, in capitals to show that case does not matter;
  // the second has another ending and relies on --pdf.
  for (const auto& [name, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"page.PDF", {dir_.file("fields.json"), "-o", dir_.file("page.PDF")}},
           {"page.out", {dir_.file("fields.json"), "--pdf", "-o", dir_.file("page.out")}}}) {
    SCOPED_TRACE(name);
    const Result result = Render(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // rfind from position 0 tests only the start of the file, where a PDF has its signature.
    EXPECT_EQ(ReadBytes(dir_.path() / name).rfind("%PDF-", 0), 0u);
    // The page itself is checked in the PDF writer's tests; here, that it is the one page.
    const std::string info = (dir_.path() / "info.txt").string();
    // pdfinfo has to be installed. A failure stops the test here, since the checks below would
    // have nothing to read. The page count is matched with pdfinfo's own column padding, blanks
    // included.
    ASSERT_EQ(std::system(("pdfinfo '" + dir_.file(name) + "' > '" + info + "'").c_str()), 0);
    const std::string printed = ReadBytes(info);
    EXPECT_NE(printed.find("Pages:           1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(A4)"), std::string::npos) << printed;
  }
}

TEST_F(RenderTest, APdfTheBrowserCannotMakeIsOneLineAndExitCodeOne) {
  // Both variables must be in place before Render, as the child takes its environment when it
  // starts, and they last until the end of the test.
  const ScopedEnvironment browser("ZORBAL_BROWSER", StandInBrowser());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:4");
  // The target already exists, so the last check can show that a failed run leaves the old file as
  // it was.
  WriteBytes(dir_.path() / "old.pdf", "old");
  // The 4 in the "fail:4" mode comes back in the message as the browser's exit code, while the
  // tool itself exits with 1.
  const Result result = Render({"-o", dir_.file("old.pdf")}, "{}");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("old.pdf: Браузер не смог создать PDF: он завершился с кодом 4."),
            std::string::npos)
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(ReadBytes(dir_.path() / "old.pdf"), "old");
}

TEST_F(RenderTest, AnswersVersionAndWritesToStandardOutputForADash) {
  const Result version = Render({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "zorbal-render " ZORBAL_VERSION "\n");

  // A dash after -o means standard output, not a file of that name.
  const Result dash = Render({"-o", "-"}, kFieldsJson);
  EXPECT_EQ(dash.exitCode, 0);
  EXPECT_EQ(dash.out, ThroughTextFile(ExpectedFields()));
}

// A UTF-8 byte order mark is only a mark; UTF-16 and inputs that are no text are refused
// with what they are, and a failure to read names the input and the system's reason.
TEST_F(RenderTest, ReadFailuresAndEncodingsAreToldApart) {
  const Result bom = Render({}, "\xEF\xBB\xBF" + std::string(kFieldsJson));
  EXPECT_EQ(bom.exitCode, 0) << bom.err;
  EXPECT_EQ(bom.out, ThroughTextFile(ExpectedFields()));

  fs::create_directory(dir_.path() / "folder");
  // Larger than the limit, and sparse: refused from its size, never read.
  { std::ofstream big(dir_.path() / "big.json"); }
  // 65 shifted by 20 bits is 65 MiB, one more than the limit of 64.
  fs::resize_file(dir_.path() / "big.json", std::uintmax_t{65} << 20);
  // The lengths are given because these inputs hold NUL bytes, and a string made from the bare
  // literal would end at the first one. "{}" with a NUL is 3 bytes, the NUL at offset 2. /dev/zero
  // shows that reading stops at a NUL, as waiting for its end would never finish.
  const Refusal cases[] = {
      {"UTF-16 with its mark", {}, std::string("\xFF\xFE{\0}\0", 6), "UTF-16"},
      {"UTF-16 without a mark", {}, std::string("{\0}\0", 4), "UTF-16"},
      {"UTF-16 big-endian", {}, std::string("\0{\0}", 4), "UTF-16"},
      {"a NUL byte", {}, std::string("{}\0", 3), "NUL byte at offset 2"},
      {"a folder", {dir_.file("folder")}, "", "folder: Is a directory"},
      {"a device that never ends", {"/dev/zero"}, "", "/dev/zero: a NUL byte"},
      {"over the limit", {dir_.file("big.json")}, "", "big.json: larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Render(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("zorbal-render: ")) << result.err;
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }

  // Opening a folder for reading succeeds and only the read fails, so the tool meets the error on
  // a descriptor it did not open and has no name for but "standard input".
  const Result folderOnStdin = RenderFrom({}, dir_.file("folder"));
  EXPECT_EQ(folderOnStdin.exitCode, 2);
  EXPECT_EQ(folderOnStdin.err, "zorbal-render: standard input: Is a directory\n");
}

// The first and third share a group, so a name pattern needs Performer to keep them apart. The
// third spells its quotation marks as JSON escapes, which the raw literal leaves for the tool to
// decode.
const char* const kRecords[] = {
    R"({"Performer": "Иванов", "Group": "Г-1"})",
    R"({"Performer": "Петрова", "Group": "Г-2", "VariantOn": true, "Variant": "3"})",
    R"({"Performer": "Сидоров", "Group": "Г-1", "Note": "\u00abзачёт\u00bb"})",
};

// Many records: one file each, the same bytes as one run per record, whether the records
// come as a JSON array or as JSON Lines.
TEST_F(RenderTest, ABatchWritesWhatSingleRunsWrite) {
  std::vector<std::string> single;
  // Each record is first run alone; these outputs are what the batch files are compared with.
  for (const char* record : kRecords) single.push_back(Render({}, record).out);
  const std::string array =
      std::string("[\n  ") + kRecords[0] + ",\n  " + kRecords[1] + ",\n  " + kRecords[2] + "\n]\n";
  // Mixes the line ends on purpose: LF, then CR LF followed by an empty line, and none after the
  // last record.
  const std::string lines = std::string(kRecords[0]) + "\n" + kRecords[1] + "\r\n\n" + kRecords[2];
  for (const auto& [shape, input] : {std::pair{"array", array}, std::pair{"lines", lines}}) {
    SCOPED_TRACE(shape);
    // Each shape gets a folder of its own, so files from the array run cannot make the JSON Lines
    // run look right.
    const fs::path out = dir_.path() / shape;
    fs::create_directory(out);
    const Result result = Render({"-o", (out / "{Group}-{Performer}.html").string()}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(out / "Г-1-Иванов.html"), single[0]);
    EXPECT_EQ(ReadBytes(out / "Г-2-Петрова.html"), single[1]);
    EXPECT_EQ(ReadBytes(out / "Г-1-Сидоров.html"), single[2]);
  }
}

// A record that cannot be used is reported by its number and line and skipped; the
// others are written all the same, and the run says it was not clean.
TEST_F(RenderTest, ABadRecordIsReportedAndTheOthersAreWritten) {
  const struct {
    const char* name;
    std::string input;
    std::string message;
  } cases[] = {
      {"an unknown key in an array",
       std::string("[") + kRecords[0] + ",\n\n" + R"({"Colour": "red"})" + ",\n" + kRecords[2] +
           "]",
       "zorbal-render: standard input: record 2 (line 3): unknown key \"Colour\"\n"},
      {"a line that is not JSON",
       std::string(kRecords[0]) + "\n{\"Performer\": oops}\n" + kRecords[2],
       "zorbal-render: standard input: record 2 (line 2): malformed JSON at line 2, column 15\n"},
      {"a second record with the first one's name",
       std::string(kRecords[0]) + "\n" + kRecords[1] + "\n" + R"({"Performer": "Иванов"})" + "\n" +
           kRecords[2],
       "zorbal-render: standard input: record 3 (line 3): its output name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_.path() / "out";
    // The cases share this folder, and files left from the one before would satisfy the exists
    // checks below.
    fs::remove_all(out);
    fs::create_directory(out);
    const Result result = Render({"-o", (out / "{Performer}.html").string()}, c.input);
    // The run ends with 2 although the good records were written.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(fs::exists(out / "Иванов.html"));
    EXPECT_TRUE(fs::exists(out / "Сидоров.html"));
  }
}

TEST_F(RenderTest, ABatchNeedsANamePatternAndABrokenArrayWritesNothing) {
  const std::string array = std::string("[") + kRecords[0] + ", " + kRecords[1] + "]";
  // An array needs a pattern with a placeholder, even when it goes to standard output. In the
  // broken array the first record is sound and would become "1.html"; that file must not appear,
  // so nothing may be written before the array has been read to its end.
  const Refusal cases[] = {
      {"to standard output", {}, array, "-o needs a name pattern"},
      {"one name for all", {"-o", dir_.file("one.html")}, array, "-o needs a name pattern"},
      {"an unknown field", {"-o", "{Colour}.html"}, array, "no field {Colour}"},
      {"an unclosed brace", {"-o", "{Performer.html"}, array, "unclosed '{'"},
      {"a broken array",
       {"-o", dir_.file("{#}.html")},
       std::string("[") + kRecords[0] + ", {]",
       "standard input: malformed JSON at line 1, column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Render(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir_.path() / "1.html"));
    EXPECT_FALSE(fs::exists(dir_.path() / "one.html"));
  }
}

// Whatever a field holds, the file lands in the folder the pattern names.
TEST_F(RenderTest, AFieldNeverLeadsTheFileOutOfItsFolder) {
  const fs::path out = dir_.path() / "pages";
  // The folder "sub" really exists, so a "sub/inside" taken as a path would find a place to land;
  // the last check shows that it stays empty.
  fs::create_directories(out / "sub");
  // Five records as JSON Lines, the line breaks of the raw literal separating them.
  const std::string input = R"({"Performer": "../escape"}
{"Performer": "sub/inside"}
{"Performer": ".."}
{"Performer": ""}
{"Performer": "CON"})";
  const Result result = Render({"-o", (out / "{Performer}.html").string()}, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The names are in byte order, as NamesIn sorts them. "../escape" becomes "_._escape", ".."
  // becomes "__" and an empty value "_", so the five records give five different files.
  EXPECT_EQ(NamesIn(out), (std::vector<std::string>{"_._escape.html", "_.html", "_CON.html",
                                                    "__.html", "sub", "sub_inside.html"}));
  EXPECT_TRUE(fs::is_empty(out / "sub"));
}
}  // namespace
