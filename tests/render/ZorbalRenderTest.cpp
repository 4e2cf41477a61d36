// Runs the real zorbal-render binary (its path comes from the build).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <utility>
#include <vector>

#include "ZorbalVersion.h"
#include "platform/rtl/TextFile.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "titlepage/TitlePage.h"

// Starts zorbal-render as a child process and judges it from outside: by its exit code, its two
// output streams and the files it leaves. The fixture's helpers put the input into a file, open it
// as the child's descriptor 0, wait for the child to end and return what it wrote as a Result. The
// expected HTML is not spelled out here: it comes from WriteTitlePage, called in the test's own
// process with the same fields. Inputs, outputs and captured streams share one folder per test,
// where each run overwrites the files "stdin", "stdout" and "stderr", so runs within a test must
// follow one another. A second group of tests checks the help text against the manual page, the
// package description and the console's width.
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
  // Stays -1 when the program could not be started or was ended by a signal, so it equals none of
  // the codes the tests expect (0, 1 and 2).
  int exitCode = -1;
  // Empty as well when RenderTo sent the output elsewhere, so it says nothing about such a run.
  std::string out;
  std::string err;
};

// A run the tool refuses: its arguments and input, and a part of what it says.
struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  // A std::string and not a C string, because some inputs hold NUL bytes in the middle.
  std::string input;
  // Looked for anywhere in standard error; the struct has no exit code because the tests that use
  // it expect 2 for every case.
  std::string mentions;
};

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class RenderTest : public testing::Test {
 protected:
  // Runs zorbal-render with `arguments`, `input` on its standard input.
  Result Render(const std::vector<std::string>& arguments, const std::string& input = "") {
    // Written even when `input` is empty: the child then reads an immediate end of file and not
    // whatever the test runner's own standard input is. The file has a second use:
    // RejectsBadInputWithOneLine names it as an output "folder" that is really a file.
    WriteBytes(dir_.path() / "stdin", input);
    return RenderFrom(arguments, (dir_.path() / "stdin").string());
  }

  // The same with standard input opened on `in`, whatever it is.
  Result RenderFrom(const std::vector<std::string>& arguments, const std::string& in) {
    // The path must be the very one that Run compares with, or the output is not read back.
    return Run(arguments, in, (dir_.path() / "stdout").string());
  }

  // The same with standard output opened on `out`, whatever it is (it is not read back).
  Result RenderTo(const std::vector<std::string>& arguments, const std::string& input,
                  const std::string& out) {
    WriteBytes(dir_.path() / "stdin", input);
    return Run(arguments, (dir_.path() / "stdin").string(), out);
  }

  // The common end of the Render helpers: `in` and `out` are paths the child opens as its
  // descriptors 0 and 1, while standard error is captured in the test folder whatever they are.
  Result Run(const std::vector<std::string>& arguments, const std::string& in,
             const std::string& out) {
    // The program's path comes first, as it serves both as argv[0] and as the file to start;
    // posix_spawn does not search PATH.
    std::vector<std::string> words = {ZORBAL_RENDER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // By reference, because argv keeps pointers into the strings of `words`: a copy would be gone
    // after each turn. For the same reason nothing may be added to `words` from here on.
    for (std::string& word : words) argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const std::string err = (dir_.path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A folder can be opened read-only too; it is reading from it that fails. So the test that
    // gives a folder as standard input reaches the program's own error and not a failed start.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // O_TRUNC drops the text of an earlier run in the same test; without it a shorter output would
    // keep the tail of a longer one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // Passing environ hands the child the test's environment as it is now, which is how
    // ZORBAL_BROWSER, ZORBAL_STANDIN and TMPDIR reach it. The result is an error number, 0 for
    // success.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Result result;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      // There is no child to wait for. The exit code of -1 then fails the caller's own check as
      // well.
      return result;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a crash is turned into -1 and cannot
    // pass for a refusal with code 1 or 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read back only when it is the fixture's own file: another `out` may be a terminal, which has
    // no stored content to read.
    if (out == (dir_.path() / "stdout").string()) result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
  }

  // The same fields written by the program's own text file.
  std::string ThroughTextFile(const TTitlePageFields& fields) {
    // The reference page: any change in WriteTitlePage changes both sides of a comparison, so
    // these tests check that the program agrees with it, not what the page looks like.
    TextFile file;
    file.Rewrite(dir_.file("expected.html"));
    WriteTitlePage(fields, file);
    // Closed before the file is read back, so that the whole page is in it.
    file.CloseFile();
    return ReadBytes(dir_.path() / "expected.html");
  }

  TempDir dir_;
};

// Must stay in step with ExpectedFields, field by field. The values are chosen to show losses: "&"
// and "<b>" need care in HTML, the note is a single blank and not empty, and two of the roles
// differ from those a missing key gives.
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

// What kFieldsJson must be read as, written out by hand so that the program's JSON reader is not
// checked against itself.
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
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    // Empty for the file argument: had the program read standard input all the same, it would have
    // found no record there.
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

  // With -o the page goes to the file and standard output must stay empty.
  const Result toFile = Render({dir_.file("fields.json"), "-o", dir_.file("out.html")});
  EXPECT_EQ(toFile.exitCode, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadBytes(dir_.path() / "out.html"), expected);
}

// As the window at its first start: its lists' first roles, the rest empty and off.
TEST_F(RenderTest, TakesMissingKeysAsTheFirstStartsRolesEmptyAndOff) {
  // Year is a JSON number here and must come out as the text "2026". Variant is given while
  // VariantOn is missing: its text is kept, and the switch stays off.
  const Result result = Render({}, R"({"Variant": "hidden", "Year": 2026})");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  TTitlePageFields fields;
  fields.PerformerRole = "Выполнил:";
  fields.GroupRole = "Группа:";
  fields.CheckerRole = "Проверил:";
  fields.Year = "2026";
  fields.Variant = "hidden";
  EXPECT_EQ(result.out, ThroughTextFile(fields));
}

TEST_F(RenderTest, RejectsBadInputWithOneLine) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    // In this table 2 stands for arguments or input that cannot be used, 1 for an output that
    // cannot be written.
    int exitCode;
    // Columns count from 1. In {"Heading": "x" the text has 15 characters, so the end is met at
    // column 16. In the lone surrogate case the escape takes columns 14 to 19 and the error is at
    // 20: a high half is found to be alone only by what follows it.
    std::string mentions;
  } cases[] = {
      {"unknown key", {}, R"({"Heading": "x", "Colour": "red"})", 2, "\"Colour\""},
      {"string expected", {}, R"({"Year": null})", 2, "\"Year\" must be a string or a number"},
      {"boolean expected", {}, R"({"VariantOn": "yes"})", 2, "\"VariantOn\""},
      {"malformed", {}, "{\n  \"Heading\": \"x\",\n  oops\n}", 2, "line 3, column 3"},
      {"cut short", {}, "{\"Heading\": \"x\"", 2, "line 1, column 16"},
      {"not an object", {}, R"("Heading")", 2, "object"},
      {"invalid UTF-8", {}, "{\"Heading\": \"\xFF\"}", 2, "line 1, column 14"},
      {"a key given twice", {}, R"({"Year": 2025, "Year": 2026})", 2, "duplicate key \"Year\""},
      {"a lone surrogate",
       {},
       R"({"Heading": "\ud800"})",
       2,
       "standard input: a lone surrogate escape (half of a UTF-16 pair) at line 1, column 20"},
      {"missing input file", {dir_.file("none.json")}, "", 2, "none.json"},
      {"two inputs", {"a.json", "b.json"}, "", 2, "usage: zorbal-render"},
      {"two types", {"--html", "--pdf"}, "{}", 2, "usage: zorbal-render"},
      {"an extension it does not write",
       {"-o", dir_.file("x.odt")},
       "{}",
       2,
       "x.odt: zorbal-render writes only .html or .htm, .pdf and .docx files: end the name "
       "with one, or give the type with --html, --pdf or --docx"},
      // Past the file system's 255 bytes a name, in words, not "I/O error 206".
      {"HTML name too long",
       {"-o", dir_.file(std::string(300, 'x') + ".html")},
       "{}",
       1,
       std::string(300, 'x') + ".html: the file name is too long for the file system"},
      {"Word name too long",
       {"-o", dir_.file(std::string(300, 'x') + ".docx")},
       "{}",
       1,
       std::string(300, 'x') + ".docx: the file name is too long for the file system"},
      {"PDF name too long",
       {"-o", dir_.file(std::string(300, 'x') + ".pdf")},
       "{}",
       1,
       std::string(300, 'x') + ".pdf: the file name is too long for the file system"},
      {"-o without a name", {"-o"}, "", 2, "usage: zorbal-render"},
      {"unknown option", {"-x"}, "", 2, "usage: zorbal-render"},
      {"output folder missing",
       {"-o", dir_.file("missing/out.html")},
       "{}",
       1,
       "out.html: the folder " + dir_.file("missing") + " does not exist"},
      {"output folder a file",
       {"-o", dir_.file("stdin/out.html")},
       "{}",
       1,
       "out.html: " + dir_.file("stdin") + " is not a folder"},
      {"PDF folder missing",
       {"-o", dir_.file("missing/out.pdf")},
       "{}",
       1,
       "out.pdf: the folder " + dir_.file("missing") + " does not exist"},
      // What came from outside is shown, but escaped: it never steers the terminal.
      {"control characters in a key",
       {},
       R"({"\u001b]0;title\u0007": "x"})",
       2,
       R"(unknown key "\u001b]0;title\u0007")"},
      {"control characters in a file name",
       {dir_.file("a\x1b[2Jb\n.json")},
       "",
       2,
       "a\\u001b[2Jb\\u000a.json: No such file"},
      {"bytes that are no UTF-8 in a file name", {"\xff\xfe.json"}, "", 2, "\\xff\\xfe.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Render(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Checked for every case: a refused run must not leave part of a page on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    // Together with the next check this means exactly one line: a single newline, and it is the
    // last byte.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.back(), '\n');
    // Nothing from the input reaches the terminal raw.
    EXPECT_TRUE(std::none_of(result.err.begin(), result.err.end() - 1, [](char byte) {
      // The cast matters where char is signed: the bytes of Cyrillic text, 0x80 and above, would
      // be negative and count as control characters. The final newline is left out by the end() -
      // 1 above.
      return static_cast<unsigned char>(byte) < 0x20;
    })) << result.err;
  }
}

// The PDF, asked for by the name or by --pdf: the real browser of the machine, as for a user.
TEST_F(RenderTest, WritesTheOneA4PagePdfForANameEndingInPdfOrWithThePdfSwitch) {
  // Both runs read the same fields. "page.PDF" shows that the extension's letter case does not
  // matter; "page.out" would be refused without --pdf.
  WriteBytes(dir_.path() / "fields.json", kFieldsJson);
  for (const auto& [name, arguments] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"page.PDF", {dir_.file("fields.json"), "-o", dir_.file("page.PDF")}},
           {"page.out", {dir_.file("fields.json"), "--pdf", "-o", dir_.file("page.out")}}}) {
    SCOPED_TRACE(name);
    const Result result = Render(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // rfind with position 0 can match only at the very start, so this is a test of the file's
    // first bytes.
    EXPECT_EQ(ReadBytes(dir_.path() / name).rfind("%PDF-", 0), 0u);
    // The page itself is checked in the PDF writer's tests; here, that it is the one page.
    const std::string info = (dir_.path() / "info.txt").string();
    // ASSERT and not EXPECT, because the checks below read the file this command writes. The
    // quotes keep the shell from splitting the paths.
    ASSERT_EQ(std::system(("pdfinfo '" + dir_.file(name) + "' > '" + info + "'").c_str()), 0);
    const std::string printed = ReadBytes(info);
    // The spaces are those of pdfinfo's own layout, and the newline after the 1 keeps a count such
    // as 1 followed by more digits from matching.
    EXPECT_NE(printed.find("Pages:           1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(A4)"), std::string::npos) << printed;
  }
}

// An option gives the type whatever the name; without one, a name of a type it does not
// write is refused before anything is written, not filled with HTML.
TEST_F(RenderTest, AnOptionGivesTheTypeWhateverTheNameAndAnUnknownExtensionIsRefused) {
  WriteBytes(dir_.path() / "fields.json", kFieldsJson);
  const Result html = Render({dir_.file("fields.json"), "--html", "-o", dir_.file("page.pdf")});
  EXPECT_EQ(html.exitCode, 0) << html.err;
  // The file is named .pdf, yet it must hold the HTML page byte for byte: the option wins over the
  // name.
  EXPECT_EQ(ReadBytes(dir_.path() / "page.pdf"), ThroughTextFile(ExpectedFields()));
  const Result docx = Render({dir_.file("fields.json"), "--docx", "-o", dir_.file("page.odt")});
  EXPECT_EQ(docx.exitCode, 0) << docx.err;
  // These four bytes open a zip archive, the container of a .docx file; no more of the content is
  // checked here.
  EXPECT_EQ(ReadBytes(dir_.path() / "page.odt").rfind("PK\x03\x04", 0), 0u) << "a zip";

  const Result refused = Render({dir_.file("fields.json"), "-o", dir_.file("title.odt")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_FALSE(fs::exists(dir_.path() / "title.odt"));
  // A batch's pattern too, whatever its values would give.
  fs::create_directory(dir_.path() / "pages");
  // With the first record's values the name would be "a.pdf", a type the program does write. The
  // extension as written is "{Group}", though, which is none, so the run is refused before a
  // record is used.
  const Result batch = Render({"-o", (dir_.path() / "pages" / "{Performer}.{Group}").string()},
                              "{\"Performer\": \"a\", \"Group\": \"pdf\"}\n{}\n");
  EXPECT_EQ(batch.exitCode, 2);
  EXPECT_NE(batch.err.find("zorbal-render writes only"), std::string::npos) << batch.err;
  EXPECT_TRUE(fs::is_empty(dir_.path() / "pages"));
}

TEST_F(RenderTest, APdfTheBrowserCannotMakeIsOneLineAndExitCodeOne) {
  const ScopedEnvironment browser("ZORBAL_BROWSER", StandInBrowser());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:4");
  // The target already exists, so that the last check can show that a failed run leaves the former
  // file as it was.
  WriteBytes(dir_.path() / "old.pdf", "old");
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
  // The version is joined to the text as neighbouring string literals, so the macro must expand to
  // a literal. The answer is checked whole, newline included.
  EXPECT_EQ(version.out, "zorbal-render " ZORBAL_VERSION "\n");

  // A dash means standard output, not a file of that name.
  const Result dash = Render({"-o", "-"}, kFieldsJson);
  EXPECT_EQ(dash.exitCode, 0);
  EXPECT_EQ(dash.out, ThroughTextFile(ExpectedFields()));
}

// A UTF-8 byte order mark is only a mark; UTF-16 and inputs that are no text are refused
// with what they are, and a failure to read names the input and the system's reason.
TEST_F(RenderTest, ReadFailuresAndEncodingsAreToldApart) {
  // The three bytes of the mark are put before the same JSON, and the page must be the same as
  // without them.
  const Result bom = Render({}, "\xEF\xBB\xBF" + std::string(kFieldsJson));
  EXPECT_EQ(bom.exitCode, 0) << bom.err;
  EXPECT_EQ(bom.out, ThroughTextFile(ExpectedFields()));

  fs::create_directory(dir_.path() / "folder");
  // Larger than the limit, and sparse: refused from its size, never read.
  { std::ofstream big(dir_.path() / "big.json"); }
  // 65 << 20 is 68,157,440 bytes, one MiB above the limit of 64 MiB. resize_file needs an existing
  // file, which is why an empty one is made first.
  fs::resize_file(dir_.path() / "big.json", std::uintmax_t{65} << 20);
  // The lengths are given because a string made from a plain literal would stop at the first NUL.
  // The mark of little-endian UTF-32, FF FE 00 00, begins with that of UTF-16, so the longer one
  // has to be recognised first. Offsets count from 0: in "{}" and a NUL, the NUL is at 2.
  // /dev/zero has no end, so the run must stop at what it has read.
  const Refusal cases[] = {
      {"UTF-16 with its mark", {}, std::string("\xFF\xFE{\0}\0", 6), "UTF-16"},
      {"UTF-16 without a mark", {}, std::string("{\0}\0", 4), "UTF-16"},
      {"UTF-16 big-endian", {}, std::string("\0{\0}", 4), "UTF-16"},
      {"UTF-32 with its mark", {}, std::string("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12), "UTF-32 text"},
      {"UTF-32 without a mark", {}, std::string("{\0\0\0}\0\0\0", 8), "UTF-32 text"},
      {"UTF-32 big-endian", {}, std::string("\0\0\0{\0\0\0}", 8), "UTF-32 text"},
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

  // Standard input itself is the folder here, not a named argument, so the message has to say
  // "standard input" in the place of a file name.
  const Result folderOnStdin = RenderFrom({}, dir_.file("folder"));
  EXPECT_EQ(folderOnStdin.exitCode, 2);
  EXPECT_EQ(folderOnStdin.err, "zorbal-render: standard input: Is a directory\n");
}

// The first and third share a group, so {Group} alone would not give three names. The third holds
// JSON escapes, kept as written by the raw string, that the program must turn into quotation
// marks. ABadRecordIsReportedAndTheOthersAreWritten relies on the first and third being good.
const char* const kRecords[] = {
    R"({"Performer": "Иванов", "Group": "Г-1"})",
    R"({"Performer": "Петрова", "Group": "Г-2", "VariantOn": true, "Variant": "3"})",
    R"({"Performer": "Сидоров", "Group": "Г-1", "Note": "\u00abзачёт\u00bb"})",
};

// Many records: one file each, the same bytes as one run per record, whether the records
// come as a JSON array or as JSON Lines.
TEST_F(RenderTest, ABatchWritesWhatSingleRunsWrite) {
  std::vector<std::string> single;
  // Each record is run alone, with its page on standard output; `single` keeps the order of
  // kRecords and is compared by index below.
  for (const char* record : kRecords) single.push_back(Render({}, record).out);
  const std::string array =
      std::string("[\n  ") + kRecords[0] + ",\n  " + kRecords[1] + ",\n  " + kRecords[2] + "\n]\n";
  // One input with several line ends: a plain newline, a carriage return with a newline, an empty
  // line that is no record, and a last line without an end.
  const std::string lines = std::string(kRecords[0]) + "\n" + kRecords[1] + "\r\n\n" + kRecords[2];
  for (const auto& [shape, input] : {std::pair{"array", array}, std::pair{"lines", lines}}) {
    SCOPED_TRACE(shape);
    const fs::path out = dir_.path() / shape;
    // A folder for each shape, so that the files of the first cannot stand in for missing ones of
    // the second. It is made here because the program refuses a missing output folder.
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
      {"a line with a lone surrogate",
       std::string(kRecords[0]) + "\n{\"Performer\": \"\\udc00\"}\n" + kRecords[2],
       "zorbal-render: standard input: record 2 (line 2): a lone surrogate escape (half of a "
       "UTF-16 pair) at line 2, column 21\n"},
      {"a second record with the first one's name",
       std::string(kRecords[0]) + "\n" + kRecords[1] + "\n" + R"({"Performer": "Иванов"})" + "\n" +
           kRecords[2],
       "zorbal-render: standard input: record 3 (line 3): its output name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_.path() / "out";
    // The cases share this folder: files of an earlier case would make the existence checks below
    // pass on their own.
    fs::remove_all(out);
    fs::create_directory(out);
    const Result result = Render({"-o", (out / "{Performer}.html").string()}, c.input);
    // The exit code tells of the skipped record even though the other files were written.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // The records before and after the bad one are both looked for, so stopping at the error would
    // be noticed.
    EXPECT_TRUE(fs::exists(out / "Иванов.html"));
    EXPECT_TRUE(fs::exists(out / "Сидоров.html"));
  }
}

TEST_F(RenderTest, ABatchNeedsANamePatternAndABrokenArrayWritesNothing) {
  const std::string array = std::string("[") + kRecords[0] + ", " + kRecords[1] + "]";
  // Two records need two names, so neither standard output nor a name without a field will do. The
  // last case has a good first record, but an array is refused as a whole, unlike JSON Lines,
  // where a bad line is skipped.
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
    // The name "{#}.html" would give the first record; it must not exist even though that record
    // was complete before the error.
    EXPECT_FALSE(fs::exists(dir_.path() / "1.html"));
    EXPECT_FALSE(fs::exists(dir_.path() / "one.html"));
  }
}

// Whatever a field holds, the file lands in the folder the pattern names.
TEST_F(RenderTest, AFieldNeverLeadsTheFileOutOfItsFolder) {
  const fs::path out = dir_.path() / "pages";
  // "sub" really exists, so a slash let through from the value "sub/inside" would put a file there
  // and not merely fail.
  fs::create_directories(out / "sub");
  const std::string input = R"({"Performer": "../escape"}
{"Performer": "sub/inside"}
{"Performer": ".."}
{"Performer": ""}
{"Performer": "CON"})";
  const Result result = Render({"-o", (out / "{Performer}.html").string()}, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Names are in byte order. Slashes become "_", and a name that would begin with the value's dot
  // gets "_" in its place: "../escape" gives "_._escape". The empty value gives "_", and the
  // device name CON is given a "_" in front. The value ".." gives "_." and, with the extension,
  // "_..html".
  EXPECT_EQ(NamesIn(out), (std::vector<std::string>{"_..html", "_._escape.html", "_.html",
                                                    "_CON.html", "sub", "sub_inside.html"}));
  EXPECT_TRUE(fs::is_empty(out / "sub"));
}

// Names that differ only in letter case are one file on Windows, and on Linux too once the
// batch is copied there: the later record is refused, the first one's file stays its own.
TEST_F(RenderTest, NamesThatDifferOnlyInCaseAreOneName) {
  const fs::path out = dir_.path() / "pages";
  fs::create_directory(out);
  const std::string input = R"({"Performer": "Ivanov", "Group": "1"}
{"Performer": "IVANOV", "Group": "2"}
{"Performer": "Петров", "Group": "3"}
{"Performer": "ivanov", "Group": "4"}
{"Performer": "ПЕТРОВ", "Group": "5"}
{"Performer": "Иванов И. И.", "Group": "6"})";
  const std::string pattern = (out / "{Performer}.html").string();
  const Result result = Render({"-o", pattern}, input);
  EXPECT_EQ(result.exitCode, 2);
  // Three files for six records. The last record shows that a similar name in other letters is no
  // clash, and that the dot at the end of its value is kept before the extension.
  EXPECT_EQ(NamesIn(out),
            (std::vector<std::string>{"Ivanov.html", "Иванов И. И..html", "Петров.html"}));
  const std::string ivanov = (out / "Ivanov.html").string();
  const std::string petrov = (out / "Петров.html").string();
  // Record 4 is measured against record 1, not record 2: a refused record does not take the name.
  // Record 5 shows that case is ignored for Cyrillic letters too. The messages come in the order
  // of the records.
  EXPECT_EQ(result.err, "zorbal-render: standard input: record 2 (line 2): its output name \"" +
                            (out / "IVANOV.html").string() + "\" is record 1's, \"" + ivanov +
                            "\", to a file system that ignores case\n"
                            "zorbal-render: standard input: record 4 (line 4): its output name \"" +
                            (out / "ivanov.html").string() + "\" is record 1's, \"" + ivanov +
                            "\", to a file system that ignores case\n"
                            "zorbal-render: standard input: record 5 (line 5): its output name \"" +
                            (out / "ПЕТРОВ.html").string() + "\" is record 3's, \"" + petrov +
                            "\", to a file system that ignores case\n");
  // The records differ in Group, so the content shows that neither record 2 nor record 4 has
  // overwritten the first one's page.
  EXPECT_EQ(ReadBytes(out / "Ivanov.html"),
            Render({}, R"({"Performer": "Ivanov", "Group": "1"})").out);
}

// Two values side by side can spell a device: the rule is the whole name's, not a value's.
TEST_F(RenderTest, ValuesThatMeetInADeviceNameGiveAFileAndNoDevice) {
  const fs::path out = dir_.path() / "pages";
  fs::create_directory(out);
  const std::string input = R"({"Performer": "CO", "Group": "N"}
{"Performer": "NU", "Group": "L"}
{"Performer": "CON", "Group": "IN$"}
{"Performer": "x-", "Group": "CON"})";
  const Result result = Render({"-o", (out / "{Performer}{Group}.html").string()}, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // "CO" and "N" join to CON and "NU" and "L" to NUL, so the "_" has to be put in after the values
  // are filled in. "x-" with "CON" is no device name and stays as it is; a rule applied to each
  // value would have given "x-_CON.html".
  EXPECT_EQ(NamesIn(out),
            (std::vector<std::string>{"_CON.html", "_CONIN$.html", "_NUL.html", "x-CON.html"}));
}

// The output's format is the one its pattern asks for: a value never switches the browser on.
TEST_F(RenderTest, AValueThatEndsInPdfStillGivesTheHtmlPage) {
  const fs::path out = dir_.path() / "pages";
  fs::create_directory(out);
  // The second record makes this a batch in JSON Lines, the case in which names come from values.
  const std::string records = "{\"Performer\": \"a.pdf\"}\n{\"Performer\": \"b\"}\n";
  const Result result = Render({"-o", (out / "{Performer}").string()}, records);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The pattern has no extension and so asks for HTML: the file is named a.pdf but must hold the
  // same page as a single run to standard output.
  EXPECT_EQ(ReadBytes(out / "a.pdf"), Render({}, R"({"Performer": "a.pdf"})").out);
}

// A PDF goes to standard output when asked for there; a terminal is not given one.
TEST_F(RenderTest, APdfGoesToStandardOutputWholeAndLeavesNothingBehind) {
  const fs::path temporary = dir_.path() / "tmp";
  fs::create_directory(temporary);
  // The child gets an empty temporary folder of its own, so any working file it leaves there shows
  // up in the is_empty checks.
  const ScopedEnvironment tmpdir("TMPDIR", temporary.string());
  WriteBytes(dir_.path() / "fields.json", kFieldsJson);
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {dir_.file("fields.json"), "--pdf"}, {dir_.file("fields.json"), "--pdf", "-o", "-"}}) {
    // Tells the two forms apart by their number of arguments, 2 or 4.
    SCOPED_TRACE(arguments.size());
    const Result result = Render(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // pdfinfo is given a file, so the captured bytes are written out first.
    WriteBytes(dir_.path() / "out.pdf", result.out);
    const std::string info = (dir_.path() / "info.txt").string();
    ASSERT_EQ(std::system(("pdfinfo '" + dir_.file("out.pdf") + "' > '" + info + "'").c_str()), 0);
    EXPECT_NE(ReadBytes(info).find("Pages:           1\n"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(temporary));
  }

  // Set after the two good runs, which need a browser that really makes a PDF.
  const ScopedEnvironment browser("ZORBAL_BROWSER", StandInBrowser());
  const ScopedEnvironment mode("ZORBAL_STANDIN", "fail:4");
  const Result failed = Render({"--pdf"}, "{}");
  EXPECT_EQ(failed.exitCode, 1);
  // Not a byte may be sent when the PDF fails, so that a reader of the pipe does not take part of
  // one for a whole.
  EXPECT_EQ(failed.out, "");
  EXPECT_TRUE(failed.err.starts_with("zorbal-render: standard output: ")) << failed.err;
  EXPECT_TRUE(fs::is_empty(temporary));

  // A terminal: the other end of a pseudo-terminal as standard output.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  // grantpt and unlockpt have to come before the run: the child opens the other end by name, and
  // that end is locked until then. This side stays open until the run is over, as the other end
  // depends on it.
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const Result refused = RenderTo({"--pdf"}, "{}", ptsname(terminal));
  ::close(terminal);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("standard output is a terminal"), std::string::npos) << refused.err;
}

// Every option that --help names is in the manual page's OPTIONS; the page's NAME line
// and the package's description name every type it writes.
TEST_F(RenderTest, TheManualPageHasEveryOptionOfTheHelpAndTheTextsNameEveryType) {
  // The program's own help is the list of options here, so a new option in it makes this test fail
  // until the manual page has it too.
  const Result help = Render({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  std::string manual = ReadBytes(ZORBAL_RENDER_MANUAL);
  // In the page's source a minus is "\\-".
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  // Returns a section from its heading up to the next ".SH" line or the end of the page, and an
  // empty string when there is none. The search for the end starts one character further on, or it
  // would find the same heading again.
  const auto section = [&manual](const std::string& name) {
    const std::size_t start = manual.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return std::string();
    const std::size_t end = manual.find("\n.SH ", start + 1);
    return manual.substr(start, end == std::string::npos ? end : end - start);
  };
  const std::string options = section("OPTIONS");
  ASSERT_FALSE(options.empty()) << manual;
  // The second group is the option: one or two dashes and a lower-case letter. The first group
  // wants the start, a blank or one of [ | ( , before it, so the hyphen inside "zorbal-render" is
  // not taken, and neither is a lone "-".
  const std::regex option(R"((^|[\s\[|(,])(--?[a-z][a-z-]*))");
  std::vector<std::string> named;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
    named.push_back((*it)[2]);
  }
  // If the expression found nothing, the loop below would pass without checking a thing; this sets
  // a least number.
  EXPECT_GE(named.size(), 4u) << help.out;
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    // No letter or dash may stand on either side, so "-o" is not found inside a longer option. The
    // names hold only letters and dashes and need no escaping.
    const std::regex word("(^|[^a-z-])" + name + "($|[^a-z-])");
    EXPECT_TRUE(std::regex_search(options, word));
  }

  const std::string nameLine = section("NAME");
  const std::string description = ReadBytes(ZORBAL_PACKAGE_DESCRIPTION);
  for (const char* type : {"HTML", "PDF", "Word"}) {
    EXPECT_NE(nameLine.find(type), std::string::npos) << type << " in" << nameLine;
    EXPECT_NE(description.find(type), std::string::npos) << type << " in\n" << description;
  }
}

// An 80-column console never wraps a line of the help in the middle of a word.
TEST_F(RenderTest, EveryLineOfTheHelpFitsAnEightyColumnConsole) {
  const Result help = Render({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  std::size_t start = 0;
  while (start < help.out.size()) {
    std::size_t end = help.out.find('\n', start);
    // A last line without a newline is measured as well.
    if (end == std::string::npos) end = help.out.size();
    const std::string line = help.out.substr(start, end - start);
    // Characters, not bytes: a UTF-8 character is one lead byte and its continuations.
    const auto columns = std::count_if(line.begin(), line.end(), [](char byte) {
      // Continuation bytes have the form 10xxxxxx and are left out. "Ё" is D0 81: D0 counts, 81
      // does not, so it makes one column.
      return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    EXPECT_LE(columns, 79) << line;
    // Steps over the newline. After a last line without one, start is past the size and the loop
    // ends.
    start = end + 1;
  }
}
}  // namespace
