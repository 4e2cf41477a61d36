// zorbal-render [FIELDS.json | -] [-o OUT] [--pdf]
// Writes the title page for fields given as JSON, to OUT or to standard output, byte for
// byte as the program writes its working file. One object gives one page; an array of
// objects or JSON Lines give one file a record, named by the pattern OUT (OutputPattern.h).
// A record that cannot be used is reported and skipped; the others are written.
// With --pdf, or an output name that ends in ".pdf", each file is the page's print-ready
// PDF instead (one A4 page, by a headless Chromium-family browser).
//
// Exit codes: 0 done; 1 an output could not be written; 2 bad usage or input (for a
// batch: a record was refused). Every message starts with the program's name.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/PdfWriter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/TextFile.h"
#include "platform/rtl/TextOutput.h"
#include "titlepage/TitlePage.h"
#include "tools/FieldsJson.h"
#include "tools/OutputPattern.h"
#include "tools/RenderInput.h"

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
    "usage: zorbal-render [FIELDS.json | -] [-o OUT] [--pdf] (see --help)";
constexpr const char* kHelp =
    "usage: zorbal-render [FIELDS.json | -] [-o OUT] [--pdf]\n"
    "       zorbal-render --version | --help\n"
    "FIELDS is one JSON object of fields, an array of them, or JSON Lines; - or nothing\n"
    "is standard input. OUT is the file (- for standard output, the default); for many\n"
    "records a pattern such as 'pages/{Performer}.html' ({#}: the record's number).\n"
    "--pdf, or an OUT ending in .pdf, writes the print-ready PDF (one A4 page) instead.\n"
    "See zorbal-render(1).";

// A failure that ends the run: what to print and the exit code.
struct Stop {
  int exitCode;
  std::string message;
};

struct Arguments {
  std::string input = "-";
  std::string output = "-";
  bool pdf = false;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  bool haveInput = false, haveOutput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-o") {
      if (i + 1 == argc || haveOutput) throw Stop{kBadInput, kUsage};
      arguments.output = argv[++i];
      haveOutput = true;
    } else if (argument == "--pdf") {
      arguments.pdf = true;
    } else if (argument == "-h" || argument == "--help") {
      throw Stop{0, kHelp};
    } else if (argument == "--version") {
      throw Stop{0, std::string(kProgram) + " " ZORBAL_VERSION};
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw Stop{kBadInput, kUsage};
    } else {
      if (haveInput) throw Stop{kBadInput, kUsage};
      arguments.input = argument;
      haveInput = true;
    }
  }
  // A PDF is a file of its own: it never goes to standard output.
  if (arguments.pdf && arguments.output == "-") throw Stop{kBadInput, kUsage};
  return arguments;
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

// Standard output as a text output: each line goes out as it is written, never
// gathered into a copy of the document.
class StandardOutput final : public TextOutput {
 public:
  void WriteLn(std::string_view line) override {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
        std::fwrite("\r\n", 1, 2, stdout) != 2) {
      Failed();
    }
  }
  void Finish() {
    if (std::fflush(stdout) != 0) Failed();
  }

 private:
  [[noreturn]] static void Failed() {
    throw Stop{kOutputFailed, std::string("standard output: ") + std::strerror(errno)};
  }
};

// The page's print-ready PDF at `target`.
void WritePdfFile(const TTitlePageFields& fields, const std::string& target) {
  StringTextOutput document;
  WriteTitlePage(fields, document);
  try {
    WritePdf(document.Bytes(), target);
  } catch (const Exception& e) {
    throw Stop{kOutputFailed, target + ": " + e.Message()};
  }
}

// The output step: one page to one target. "-" is standard output; a PDF (asked for, or
// named so) is printed by the browser; any other name is written by the program's own
// text file, with its bytes and its failures.
void WritePage(const TTitlePageFields& fields, const std::string& target, bool pdf) {
  if (target != "-" && (pdf || IsPdfName(target))) {
    WritePdfFile(fields, target);
    return;
  }
  if (target == "-") {
    StandardOutput out;
    WriteTitlePage(fields, out);
    out.Finish();
    return;
  }
  try {
    TextFile file;
    file.Rewrite(target);
    WriteTitlePage(fields, file);
    file.CloseFile();
  } catch (const Exception& e) {
    throw Stop{kOutputFailed, target + ": " + e.Message()};
  }
}

void Report(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

// One object: one page, and any problem ends the run.
int RenderOne(const std::string& name, std::string& input, std::string_view text,
              const render::OutputPattern& output, bool pdf) {
  TTitlePageFields fields;
  try {
    fields = render::ReadFields(text);
  } catch (const render::MalformedJson& e) {
    throw Stop{kBadInput, name + ": malformed JSON at " + Positions(text).Describe(e.offset)};
  } catch (const render::BadFields& e) {
    throw Stop{kBadInput, name + ": " + e.message};
  }
  // The fields own their text now: the input goes before the page is written.
  std::string().swap(input);
  WritePage(fields, output.NameFor(fields, 1), pdf);
  return 0;
}

// Many records: each is written or reported on its own.
int RenderBatch(const std::string& name, std::string_view text, render::InputShape shape,
                const render::OutputPattern& output, const std::string& pattern, bool pdf) {
  if (pattern == "-" || !output.HasPlaceholder()) {
    throw Stop{kBadInput, name +
                              ": many records give one file each: -o needs a name pattern "
                              "such as 'pages/{Performer}.html' or 'page-{#}.html'"};
  }
  int status = 0;
  std::size_t number = 0;
  std::map<std::string, std::size_t> given;  // output name -> the record that has it
  Positions positions(text);
  const auto record = [&](std::size_t offset, std::string_view recordText) {
    ++number;
    const std::string where = name + ": record " + std::to_string(number) + " (line " +
                              std::to_string(positions.At(offset).first) + ")";
    try {
      const TTitlePageFields fields = render::ReadFields(recordText);
      const std::string target = output.NameFor(fields, number);
      const auto [earlier, fresh] = given.emplace(target, number);
      if (!fresh) {
        throw render::BadFields{"its output name \"" + target + "\" is record " +
                                std::to_string(earlier->second) + "'s"};
      }
      WritePage(fields, target, pdf);
    } catch (const render::MalformedJson& e) {
      Report(where + ": malformed JSON at " + positions.Describe(offset + e.offset));
      status = std::max(status, kBadInput);
    } catch (const render::BadFields& e) {
      Report(where + ": " + e.message);
      status = std::max(status, kBadInput);
    } catch (const Stop& stop) {
      Report(where + ": " + stop.message);
      status = std::max(status, stop.exitCode);
    }
  };
  try {
    if (shape == render::InputShape::Array) {
      render::ForEachElement(text, record);
    } else {
      render::ForEachLine(text, record);
    }
  } catch (const render::MalformedJson& e) {
    // The array itself is broken: no record is trusted, none was written.
    throw Stop{kBadInput, name + ": malformed JSON at " + Positions(text).Describe(e.offset)};
  }
  return status;
}

int Run(int argc, char** argv) {
  const Arguments arguments = ParseArguments(argc, argv);
  std::optional<render::OutputPattern> output;
  try {
    output.emplace(arguments.output);
  } catch (const std::invalid_argument& e) {
    throw Stop{kBadInput, arguments.output + ": " + e.what()};
  }
  const std::string name = arguments.input == "-" ? "standard input" : arguments.input;
  try {
    std::string input = render::ReadInput(arguments.input, name);
    const std::string_view text = render::JsonText(input, name);
    const render::InputShape shape = render::ShapeOf(text);
    if (shape == render::InputShape::Object) {
      return RenderOne(name, input, text, *output, arguments.pdf);
    }
    return RenderBatch(name, text, shape, *output, arguments.output, arguments.pdf);
  } catch (const render::InputError& e) {
    throw Stop{kBadInput, e.message};
  }
}

int Main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Stop& stop) {
    if (stop.exitCode == 0) {
      std::puts(stop.message.c_str());
    } else {
      Report(stop.message);
    }
    return stop.exitCode;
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
