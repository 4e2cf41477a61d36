// The Windows command line built from an argument vector: each argument comes back
// whole from the parser every Windows program uses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/CommandLine.h"

#ifdef _WIN32
#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>
#endif

namespace {

struct Case {
  const char* name;
  std::vector<std::string> argv;
  std::string line;
};

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, QuotesOnlyWhatNeedsItAndEscapesQuotesAndTheirBackslashes) {
  EXPECT_EQ(WindowsCommandLine(GetParam().argv), GetParam().line);
}

#ifdef _WIN32
TEST_P(CommandLine, ComesBackAsTheSameArgumentsFromCommandLineToArgvW) {
  // Through shell32 loaded here, as the program loads it: imported, it would be loaded in
  // every run of the suite's program, and Wine's ending of a process that has shell32 now
  // and then crashes after every test has passed.
  static SystemLibrary shell(L"shell32.dll");
  const auto parse = shell.Get<decltype(CommandLineToArgvW)>("CommandLineToArgvW");
  int count = 0;
  wchar_t** parsed = parse(Widen(WindowsCommandLine(GetParam().argv)).c_str(), &count);
  ASSERT_NE(parsed, nullptr);
  std::vector<std::string> back;
  for (int i = 0; i < count; ++i) back.push_back(Narrow(parsed[i]));
  LocalFree(parsed);
  EXPECT_EQ(back, GetParam().argv);
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(Case{"Plain",
                         {"C:\\b.exe", "--headless", "--print-to-pdf=C:\\out.pdf"},
                         "C:\\b.exe --headless --print-to-pdf=C:\\out.pdf"},
                    Case{"BlanksAndCyrillic",
                         {"C:\\Program Files\\Браузер\\b.exe",
                          "--print-to-pdf=C:\\Мои документы\\отчёт 1.pdf"},
                         "\"C:\\Program Files\\Браузер\\b.exe\" \"--print-to-pdf=C:\\Мои "
                         "документы\\отчёт 1.pdf\""},
                    Case{"QuotesInside", {"b", "say \"hi\""}, "b \"say \\\"hi\\\"\""},
                    Case{"BackslashesBeforeAQuote", {"b", "a\\\\\"b"}, "b \"a\\\\\\\\\\\"b\""},
                    Case{"TrailingBackslashInQuotes", {"b", "C:\\a b\\"}, "b \"C:\\a b\\\\\""},
                    Case{"BackslashesElsewhereStayAsTheyAre", {"b", "C:\\a\\\\b"}, "b C:\\a\\\\b"},
                    Case{"Empty", {"b", ""}, "b \"\""}),
    [](const auto& row) { return row.param.name; });

}  // namespace
