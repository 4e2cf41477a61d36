// zorbal-render [FIELDS.json | -] [-o OUT]
// Writes the title page for fields given as one JSON object, to OUT or to
// standard output, byte for byte as the program writes its working file.
//
// Exit codes: 0 done; 1 the output could not be written; 2 bad usage or input.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/TextFile.h"
#include "titlepage/TitlePage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "platform/rtl/Utf16.h"
#endif

namespace {

constexpr int kOutputFailed = 1;
constexpr int kBadInput = 2;
constexpr const char* kUsage = "usage: zorbal-render [FIELDS.json | -] [-o OUT]";

// A failure that ends the run: what to print and the exit code.
struct Stop {
  int exitCode;
  std::string message;
};

struct Arguments {
  std::string input = "-";
  std::optional<std::string> output;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-o") {
      if (i + 1 == argc || arguments.output) throw Stop{kBadInput, kUsage};
      arguments.output = argv[++i];
    } else if (argument == "-h" || argument == "--help") {
      throw Stop{0, kUsage};
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw Stop{kBadInput, kUsage};
    } else {
      if (haveInput) throw Stop{kBadInput, kUsage};
      arguments.input = argument;
      haveInput = true;
    }
  }
  return arguments;
}

std::string ReadInput(const std::string& input) {
  if (input == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  // The name is UTF-8; a path made from its u8 form opens it on Windows too.
  std::ifstream in(std::filesystem::path(std::u8string(input.begin(), input.end())),
                   std::ios::binary);
  if (!in) throw Stop{kBadInput, input + ": cannot be read"};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "line L, column C" of the byte at `offset` (0-based), both counted from 1.
std::string Position(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line, column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TTitlePageFields ParseFields(const std::string& name, const std::string& text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and points at the byte that made the parse fail.
    const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    throw Stop{kBadInput, name + ": malformed JSON at " + Position(text, offset)};
  }
  if (!json.is_object()) throw Stop{kBadInput, name + ": the fields must be one JSON object"};

  TTitlePageFields fields;
  const std::pair<const char*, std::string TTitlePageFields::*> texts[] = {
      {"Heading", &TTitlePageFields::Heading},
      {"Institution", &TTitlePageFields::Institution},
      {"Department", &TTitlePageFields::Department},
      {"WorkName", &TTitlePageFields::WorkName},
      {"Note", &TTitlePageFields::Note},
      {"PerformerRole", &TTitlePageFields::PerformerRole},
      {"Performer", &TTitlePageFields::Performer},
      {"GroupRole", &TTitlePageFields::GroupRole},
      {"Group", &TTitlePageFields::Group},
      {"CheckerRole", &TTitlePageFields::CheckerRole},
      {"Checker", &TTitlePageFields::Checker},
      {"City", &TTitlePageFields::City},
      {"Year", &TTitlePageFields::Year},
      {"Variant", &TTitlePageFields::Variant},
  };
  for (const auto& [key, value] : json.items()) {
    if (key == "VariantOn") {
      if (!value.is_boolean()) throw Stop{kBadInput, name + ": \"VariantOn\" must be true or false"};
      fields.VariantOn = value.get<bool>();
      continue;
    }
    const auto* field = std::find_if(std::begin(texts), std::end(texts),
                                     [&key = key](const auto& entry) { return key == entry.first; });
    if (field == std::end(texts)) throw Stop{kBadInput, name + ": unknown key \"" + key + "\""};
    if (!value.is_string()) throw Stop{kBadInput, name + ": \"" + key + "\" must be a string"};
    fields.*(field->second) = value.get<std::string>();
  }
  return fields;
}

void WriteStandardOutput(const TTitlePageFields& fields) {
  StringTextOutput out;
  WriteTitlePage(fields, out);
  const std::string& bytes = out.Bytes();
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    throw Stop{kOutputFailed, "standard output: write failed"};
  }
}

void WriteFile(const TTitlePageFields& fields, const std::string& path) {
  // The program's own text file: the same bytes, and the same failures.
  try {
    TextFile file;
    file.Rewrite(path);
    WriteTitlePage(fields, file);
    file.CloseFile();
  } catch (const Exception& e) {
    throw Stop{kOutputFailed, path + ": " + e.Message()};
  }
}

int Run(int argc, char** argv) {
  const Arguments arguments = ParseArguments(argc, argv);
  const std::string name = arguments.input == "-" ? "standard input" : arguments.input;
  const TTitlePageFields fields = ParseFields(name, ReadInput(arguments.input));
  if (arguments.output) {
    WriteFile(fields, *arguments.output);
  } else {
    WriteStandardOutput(fields);
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Stop& stop) {
    (stop.exitCode == 0 ? std::cout : std::cerr) << stop.message << '\n';
    return stop.exitCode;
  }
}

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
