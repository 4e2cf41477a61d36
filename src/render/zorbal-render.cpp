// zorbal-render [FIELDS.json | -] [-o OUT] [--html | --pdf | --docx]
// Writes the title page for fields given as JSON, to OUT or to standard output, byte for
// byte as the program writes its working file. One object gives one page; an array of
// objects or JSON Lines give one file a record, named by the pattern OUT (OutputPattern.h).
// A record that cannot be used is reported and skipped; the others are written.
// The type is the option's, else the one OUT's extension asks for (OutputType.h); an
// extension it does not write is refused before anything is read. A PDF is the page's
// print-ready PDF (one A4 page, by a headless Chromium-family browser); a Word document
// is the page as .docx, and a batch with such a name and no placeholder gives one Word
// document with a page for each record.
//
// Exit codes: 0 done; 1 an output could not be written; 2 bad usage or input (for a
// batch: a record was refused). Every message starts with the program's name, is one
// line and is English, as the run-time's file messages are; the PDF writer's own texts
// are the window's, in Russian.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/DocxWriter.h"
#include "pdf/PdfPrinter.h"
#include "pdf/PdfWriter.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Failure.h"
#include "platform/rtl/TextFile.h"
#include "platform/rtl/TextOutput.h"
#include "platform/rtl/WindowsErrors.h"
#include "render/FieldsJson.h"
#include "render/OutputPattern.h"
#include "render/OutputType.h"
#include "render/Printable.h"
#include "render/RenderInput.h"
#include "render/StandardStreams.h"
#include "titlepage/TitlePage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "platform/rtl/Utf16.h"
#endif

#include "ZorbalVersion.h"

namespace {

constexpr const char* kProgram = "zorbal-render";
constexpr int kOutputFailed = 1;
constexpr int kBadInput = 2;
constexpr const char* kUsage =
    "usage: zorbal-render [FIELDS.json | -] [-o OUT] [--html | --pdf | --docx] (see --help)";
// Within 79 columns, so that an 80-column console never wraps a line. Its examples work
// in cmd and in a POSIX shell alike: double quotes only.
constexpr const char* kHelp =
    "usage: zorbal-render [FIELDS.json | -] [-o OUT] [--html | --pdf | --docx]\n"
    "       zorbal-render --version | --help\n"
    "FIELDS is one JSON object of fields, an array of them, or JSON Lines; - or\n"
    "nothing is standard input. OUT is the file (- for standard output, the\n"
    "default); for many records, a name pattern: {Field} is a field's value, {#}\n"
    "the record's number.\n"
    "OUT's extension as written gives the type: .html or .htm (or none) the HTML\n"
    "page, .pdf the print-ready PDF (one A4 page), .docx a Word document; --html,\n"
    "--pdf or --docx gives it whatever the name. A PDF needs Chromium, Google Chrome\n"
    "or Microsoft Edge (or ZORBAL_BROWSER naming one). Many records and an OUT\n"
    "ending in .docx with no placeholder give one document with a page for each.\n"
    "Examples:\n"
    "  zorbal-render fields.json -o title.html\n"
    "  zorbal-render students.jsonl -o \"pages/{Group}-{Performer}.pdf\"\n"
    "  zorbal-render fields.json --pdf > title.pdf\n"
    "  zorbal-render group.json -o group.docx\n"
    "Manual: zorbal-render(1), on Windows zorbal-render.txt beside the program.";

// A failure that ends the run, or a batch's record, has the message as its words and says
// by its code which exit code it gives: kErrorInvalidData bad usage or input, any other an
// output that could not be written.
Failure BadInput(std::string message) { return {kErrorInvalidData, std::move(message)}; }
Failure OutputFailed(std::string message) { return {kErrorWriteFault, std::move(message)}; }
int ExitCodeOf(const Failure& failure) {
  return failure.code == kErrorInvalidData ? kBadInput : kOutputFailed;
}

using render::OutputType;

struct Arguments {
  std::string input = "-";
  std::string output = "-";
  std::optional<OutputType> type;  // asked for by an option; else by the output's name
  // --help or --version: the text printed instead of a run, the options after it unread.
  std::optional<std::string> answer;
};

Failure ParseArguments(int argc, char** argv, Arguments& arguments) {
  bool haveInput = false, haveOutput = false;
  // Whether the type asked for is the only one asked for.
  const auto asType = [&](OutputType type) {
    if (arguments.type && *arguments.type != type) return false;
    arguments.type = type;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool taken = true;
    if (argument == "-o") {
      taken = i + 1 < argc && !haveOutput;
      if (taken) arguments.output = argv[++i];
      haveOutput = true;
    } else if (argument == "--html") {
      taken = asType(OutputType::Html);
    } else if (argument == "--pdf") {
      taken = asType(OutputType::Pdf);
    } else if (argument == "--docx") {
      taken = asType(OutputType::Docx);
    } else if (argument == "-h" || argument == "--help") {
      arguments.answer = kHelp;
      return {};
    } else if (argument == "--version") {
      arguments.answer = std::string(kProgram) + " " ZORBAL_VERSION;
      return {};
    } else if (argument.size() > 1 && argument[0] == '-') {
      taken = false;
    } else {
      taken = !haveInput;
      arguments.input = argument;
      haveInput = true;
    }
    if (!taken) return BadInput(kUsage);
  }
  return {};
}

// The run's type: the option's, or the one the output's name asks for. The name as the
// user wrote it, pattern and all: a record's value never switches the browser on. An
// extension it does not write is refused: writing HTML into "x.odt" helps nobody.
Failure TypeOf(const Arguments& arguments, OutputType& type) {
  const std::optional<OutputType> asked =
      arguments.type            ? arguments.type
      : arguments.output == "-" ? OutputType::Html
                                : render::TypeOfName(arguments.output);
  if (!asked) {
    return BadInput(arguments.output + ": zorbal-render writes only " +
                    std::string(render::kWrittenExtensions) +
                    " files: end the name with one, or give the type with --html, --pdf or "
                    "--docx");
  }
  type = *asked;
  return {};
}

// Line and column of byte offsets that only grow, counted from 1, without going over
// the text from its start each time.
class Positions {
 public:
  explicit Positions(std::string_view text) : text_(text) {}
  std::pair<std::size_t, std::size_t> At(std::size_t offset) {
    offset = std::min(offset, text_.size());
    for (; scanned_ < offset; ++scanned_) {
      if (text_[scanned_] == '\n') ++line_, lineStart_ = scanned_ + 1;
    }
    return {line_, offset - lineStart_ + 1};
  }
  std::string Describe(std::size_t offset) {
    const auto [line, column] = At(offset);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

 private:
  std::string_view text_;
  std::size_t scanned_ = 0, line_ = 1, lineStart_ = 0;
};

Failure StandardOutputFailed() {
  return OutputFailed(std::string("standard output: ") + std::strerror(errno));
}

// Standard output as a text output: each line goes out as it is written, never gathered
// into a copy of the document. A pipe, a file or a POSIX terminal gets the document's
// bytes; a Windows console, which takes characters, its text (its Windows-1251 decoded).
// After a line that fails, nothing more is written: Finish tells that failure.
class StandardOutput final : public TextOutput {
 public:
  void WriteLn(std::string_view line) override {
    if (failure_) return;
    const bool written =
        console_ ? render::WriteText(stdout, Cp1251ToUtf8(line) + "\r\n")
                 : std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                       std::fwrite("\r\n", 1, 2, stdout) == 2;
    if (!written) failure_ = StandardOutputFailed();
  }
  Failure Finish() {
    if (!failure_ && std::fflush(stdout) != 0) failure_ = StandardOutputFailed();
    return failure_;
  }

 private:
  bool console_ = render::IsConsole(stdout);
  Failure failure_;
};

// A failed file step as the message names it. The run-time's text for code 3 is "Invalid
// filename", which sends the user looking at the name when it is the folder that is not
// there (or is a file): that is looked at once the step has failed, for the message only.
// Code 206 ("I/O error 206") is a name longer than the file system takes, said in words.
std::string FileFailure(const std::string& target, const Exception& e) {
  const auto* io = dynamic_cast<const EInOutError*>(&e);
  if (io && io->ErrorCode == kErrorFilenameExcedRange) {
    return target + ": the file name is too long for the file system";
  }
  const std::filesystem::path folder =
      std::filesystem::path(std::u8string(target.begin(), target.end())).parent_path();
  if (!io || io->ErrorCode != 3 || folder.empty()) return target + ": " + e.Message();
  const std::u8string name = folder.u8string();
  const std::string shown(name.begin(), name.end());
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return target + ": the folder " + shown + " does not exist (zorbal-render makes no folders)";
  }
  if (!error && status.type() != std::filesystem::file_type::directory) {
    return target + ": " + shown + " is not a folder";
  }
  return target + ": " + e.Message();
}

// A binary file (`what`, of names ending in `extension`) is never poured onto a terminal.
Failure RefuseTerminal(const std::string& what, const std::string& extension) {
  if (!render::IsTerminal(stdout)) return {};
  return BadInput("standard output is a terminal: " + what + " goes to a file (-o NAME" +
                  extension + ", or > NAME" + extension + ")");
}

// A whole file's bytes on standard output.
Failure PutOnStandardOutput(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    return StandardOutputFailed();
  }
  return {};
}

// The options of the PDF of `fields`, printed by `printer`, the one browser of the whole
// run: its title is the work's name.
PdfOptions PrintedBy(PdfPrinter& printer, const TTitlePageFields& fields) {
  PdfOptions options;
  options.printer = &printer;
  options.title = fields.WorkName;
  return options;
}

// The writers raise the window's own exceptions (EInOutError, EPdfError): `write`, which
// writes the file `target`, is run here, and what it raises becomes the run's message.
Failure WriteFile(const std::string& target, const std::function<void()>& write) {
  try {
    write();
  } catch (const Exception& e) {
    return OutputFailed(FileFailure(target, e));
  }
  return {};
}

// The PDF on standard output, checked whole as every PDF is before a byte goes out.
Failure WritePdfToStandardOutput(const TTitlePageFields& fields, PdfPrinter& printer) {
  if (Failure refused = RefuseTerminal("a PDF", ".pdf")) return refused;
  std::string bytes;
  try {
    bytes = PdfOf(TitlePageBytes(fields), PrintedBy(printer, fields));
  } catch (const Exception& e) {
    return OutputFailed("standard output: " + e.Message());
  }
  return PutOnStandardOutput(bytes);
}

// The Word document of `pages` at `target` ("-": standard output, not a terminal).
Failure WriteDocxFile(const std::vector<TTitlePageFields>& pages, const std::string& target) {
  if (target == "-") {
    if (Failure refused = RefuseTerminal("a Word document", ".docx")) return refused;
    return PutOnStandardOutput(DocxBytes(pages, std::chrono::system_clock::now()));
  }
  return WriteFile(target, [&] { WriteDocx(pages, target); });
}

// The output step: one page to one target. "-" is standard output; a PDF is printed by
// `printer`'s browser; any other name is written by the program's own text file, with its
// bytes and its failures.
Failure WritePage(const TTitlePageFields& fields, const std::string& target, OutputType type,
                  PdfPrinter& printer) {
  if (type == OutputType::Docx) return WriteDocxFile({fields}, target);
  if (type == OutputType::Pdf) {
    if (target == "-") return WritePdfToStandardOutput(fields, printer);
    return WriteFile(target,
                     [&] { WritePdf(TitlePageBytes(fields), target, PrintedBy(printer, fields)); });
  }
  if (target == "-") {
    StandardOutput out;
    WriteTitlePage(fields, out);
    return out.Finish();
  }
  return WriteFile(target, [&] {
    TextFile file;
    file.Rewrite(target);
    WriteTitlePage(fields, file);
    file.CloseFile();
  });
}

// One message on standard error; what came from outside in it cannot steer the terminal.
void Report(const std::string& message) {
  render::WriteText(stderr, std::string(kProgram) + ": " + render::Printable(message) + "\n");
  std::fflush(stderr);
}

// The exit code of a run that `failure` ended, having reported it.
int Stopped(const Failure& failure) {
  Report(failure.reason);
  return ExitCodeOf(failure);
}

// Where a byte of a text read is, for a message: `base` is where that text starts in the
// input `positions` counts in.
render::Where WhereIn(Positions& positions, std::size_t base = 0) {
  return [&positions, base](std::size_t offset) { return positions.Describe(base + offset); };
}

// One object: one page, and any problem ends the run.
int RenderOne(const std::string& name, std::string& input, std::string_view text,
              const render::OutputPattern& output, OutputType type) {
  TTitlePageFields fields;
  Positions positions(text);
  if (Failure refused = render::ReadFields(text, WhereIn(positions), fields)) {
    return Stopped(BadInput(name + ": " + refused.reason));
  }
  // The fields own their text now: the input goes before the page is written.
  std::string().swap(input);
  PdfPrinter printer;
  if (Failure failure = WritePage(fields, output.NameFor(fields, 1), type, printer)) {
    return Stopped(failure);
  }
  return 0;
}

// What became of a batch's records.
struct Records {
  int status = 0;         // the worst exit code of a record; 0 when each was taken
  std::size_t count = 0;  // how many there were
};

// What a batch does with each record, given its number: a failure reports the record.
using TakeRecord = std::function<Failure(std::size_t, const TTitlePageFields&)>;

// Each record of a batch read into its fields and handed to `take` with its number; a
// record that cannot be read, or that `take` refuses, is reported with its number and
// line and the others go on. A broken array fails before any record is taken.
Failure ForEachRecord(const std::string& name, std::string_view text, render::InputShape shape,
                      const TakeRecord& take, Records& records) {
  Positions positions(text);
  const auto record = [&](std::size_t offset, std::string_view recordText) {
    const std::size_t number = ++records.count;
    const std::string where = name + ": record " + std::to_string(number) + " (line " +
                              std::to_string(positions.At(offset).first) + ")";
    TTitlePageFields fields;
    Failure failure = render::ReadFields(recordText, WhereIn(positions, offset), fields);
    if (!failure) failure = take(number, fields);
    if (failure) {
      Report(where + ": " + failure.reason);
      records.status = std::max(records.status, ExitCodeOf(failure));
    }
  };
  if (shape == render::InputShape::Lines) {
    render::ForEachLine(text, record);
    return {};
  }
  // The array itself is broken: no record is trusted, none was written.
  if (Failure broken = render::ForEachElement(text, WhereIn(positions), record)) {
    return BadInput(name + ": " + broken.reason);
  }
  return {};
}

// Many records into one Word document, a page each, in order. The document stands for
// the whole group, so it is written only when every record can be used: a group printed
// from it never lacks a student unnoticed. Each record that cannot is reported.
int RenderGroup(const std::string& name, std::string_view text, render::InputShape shape,
                const std::string& target) {
  std::vector<TTitlePageFields> pages;
  Records records;
  const TakeRecord take = [&](std::size_t, const TTitlePageFields& fields) {
    pages.push_back(fields);
    return Failure{};
  };
  if (Failure broken = ForEachRecord(name, text, shape, take, records)) return Stopped(broken);
  if (records.status != 0) return Stopped(BadInput(name + ": " + target + " not written"));
  if (records.count == 0) {
    return Stopped(BadInput(name + ": no records, " + target + " not written"));
  }
  if (Failure failure = WriteDocxFile(pages, target)) return Stopped(failure);
  return 0;
}

// Many records: each is written or reported on its own.
int RenderBatch(const std::string& name, std::string_view text, render::InputShape shape,
                const render::OutputPattern& output, const Arguments& arguments, OutputType type) {
  if (type == OutputType::Docx && arguments.output != "-" && !output.HasPlaceholder()) {
    return RenderGroup(name, text, shape, output.NameFor({}, 1));
  }
  if (arguments.output == "-" || !output.HasPlaceholder()) {
    return Stopped(BadInput(name +
                            ": many records give one file each: -o needs a name pattern "
                            "such as \"pages/{Performer}.html\" or \"page-{#}.html\""));
  }
  // The names given so far, as the file system compares them: without letter case (so
  // that a batch written on Linux is the same files once copied to Windows) -> the record
  // that has it, and its name.
  std::map<std::string, std::pair<std::size_t, std::string>> given;
  // One browser for every PDF of the batch, started at the first.
  PdfPrinter printer;
  const TakeRecord write = [&](std::size_t number, const TTitlePageFields& fields) {
    const std::string target = output.NameFor(fields, number);
    const auto [earlier, fresh] = given.try_emplace(FoldCase(target), number, target);
    if (!fresh) {
      const auto& [owner, itsName] = earlier->second;
      return BadInput("its output name \"" + target + "\" is record " + std::to_string(owner) +
                      "'s" +
                      (itsName == target ? std::string()
                                         : ", \"" + itsName + "\", to a file system that ignores case"));
    }
    return WritePage(fields, target, type, printer);
  };
  Records records;
  if (Failure broken = ForEachRecord(name, text, shape, write, records)) return Stopped(broken);
  return records.status;
}

int Run(int argc, char** argv) {
  Arguments arguments;
  if (Failure failure = ParseArguments(argc, argv, arguments)) return Stopped(failure);
  if (arguments.answer) {
    const bool written =
        render::WriteText(stdout, *arguments.answer + "\n") && std::fflush(stdout) == 0;
    return written ? 0 : kOutputFailed;
  }
  render::OutputPattern output;
  if (Failure failure = render::OutputPattern::Read(arguments.output, output)) {
    return Stopped(BadInput(arguments.output + ": " + failure.reason));
  }
  OutputType type{};
  if (Failure failure = TypeOf(arguments, type)) return Stopped(failure);
  const std::string name = arguments.input == "-" ? "standard input" : arguments.input;
  std::string input;
  std::string_view text;
  if (Failure failure = render::ReadInput(arguments.input, name, input)) return Stopped(failure);
  if (Failure failure = render::JsonText(input, name, text)) return Stopped(failure);
  const render::InputShape shape = render::ShapeOf(text);
  if (shape == render::InputShape::Object) return RenderOne(name, input, text, output, type);
  return RenderBatch(name, text, shape, output, arguments, type);
}

int Main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Report("out of memory");
    return kBadInput;
  }
}

}  // namespace

#ifdef _WIN32
// The arguments as UTF-8, like every text of the program; the document's bytes go out
// unchanged (a text-mode stdout would turn its CR LF into CR CR LF).
int wmain(int argc, wchar_t** wargv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(Narrow(wargv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return Main(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
