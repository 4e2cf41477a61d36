// The real browser: the title page as a print-ready PDF, checked with poppler's tools.
// Native only (the Windows build is tested with the stand-in); the machine's browser is
// the one the program finds, as it would for the user.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf/PdfWriter.h"
#include "platform/rtl/FindBrowser.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

namespace {

using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::TypicalFields;

// What a poppler tool prints for the file (the tool is run without a shell in between).
std::string Poppler(const std::vector<std::string>& arguments) {
  TempDir scratch;
  const std::string output = scratch.file("out.txt");
  std::string command;
  for (const std::string& a : arguments) {
    std::string quoted = "'";
    for (const char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += quoted + "' ";
  }
  command += "> '" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return testing_support::ReadBytes(output);
}

std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  return text;
}

struct Page {
  const char* name;
  TTitlePageFields fields;
  std::vector<std::string> inOrder;  // texts the page shows, top to bottom
  std::vector<std::string> absent;
};

Page Typically() {
  return {
      "Typical",
      TypicalFields(),
      {"Министерство образования и науки Российской Федерации",
       "Московский государственный технический университет", "Кафедра вычислительной техники",
       "Отчёт по лабораторной работе №3", "по курсу «Программирование»", "ВАРИАНТ 7",
       "Выполнил: Иванов И. И.", "Группа: ИВТ-21", "Проверила: Петрова П. П.", "Москва", "2024"},
      {}};
}

Page WithMarkupAndCharactersBeyond1251() {
  TTitlePageFields f = TypicalFields();
  // The fields reach the document as typed, markup and all: the PDF shows what the
  // browser shows, the tags as formatting and the characters that Windows-1251 lacks
  // (written as references) as themselves.
  f.WorkName = "Анализ <b>данных</b> & \"кавычки\" a < b";
  f.Note = "Σ ∫ ≈ ✓ €";
  f.Performer = "Łukasz Żółć";
  return {"MarkupAndBeyond1251",
          f,
          {"Министерство образования и науки Российской Федерации",
           "Анализ данных & \"кавычки\" a < b", "Σ ∫ ≈ ✓ €", "Выполнил: Łukasz Żółć", "Москва"},
          {"<b>"}};
}

Page WithoutVariant() {
  TTitlePageFields f = TypicalFields();
  f.VariantOn = false;
  f.Variant = "7";
  return {"VariantOff",
          f,
          {"Отчёт по лабораторной работе №3", "по курсу «Программирование»",
           "Выполнил: Иванов И. И.", "Москва", "2024"},
          {"ВАРИАНТ"}};
}

class ChromiumPdf : public testing::TestWithParam<Page> {};

TEST_P(ChromiumPdf, IsOneA4PageWithEveryFieldInOrderNoHeaderOrFooterAndFontsEmbedded) {
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  const Page& page = GetParam();
  TempDir folder;
  // The user's own folders stay untouched: a home of the test's own, to look at after.
  TempDir home;
  const ScopedEnvironment ownHome("HOME", home.path().string());
  const ScopedEnvironment noConfig("XDG_CONFIG_HOME", std::nullopt);
  const ScopedEnvironment noCache("XDG_CACHE_HOME", std::nullopt);
  const std::string target = folder.file("титульный лист.pdf");
  StringTextOutput document;
  WriteTitlePage(page.fields, document);
  WritePdf(document.Bytes(), target);
  std::string left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
    left += entry.path().string() + "\n";
  EXPECT_EQ(left, "") << "written into the user's home";

  const std::string info = Poppler({"pdfinfo", target});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       594.96 x 841.92 pts (A4)"), std::string::npos) << info;

  // Blanks aside: the text tool guesses the spaces between glyphs of different fonts.
  const std::string text = WithoutBlanks(Poppler({"pdftotext", "-layout", target, "-"}));
  std::size_t at = 0;
  for (const std::string& line : page.inOrder) {
    const std::string expected = WithoutBlanks(line);
    const std::size_t found = text.find(expected, at);
    ASSERT_NE(found, std::string::npos) << "\"" << expected << "\" after " << at << " in\n" << text;
    at = found + expected.size();
  }
  for (const std::string& absent : page.absent)
    EXPECT_EQ(text.find(WithoutBlanks(absent)), std::string::npos) << absent;
  // No header or footer: no URL, no title line, no date, no page number.
  for (const char* noise : {"file:", "Zorbal", "1/1", "/20"})
    EXPECT_EQ(text.find(noise), std::string::npos) << noise << " in\n" << text;

  const std::string fonts = Poppler({"pdffonts", target});
  std::size_t rows = 0;
  std::size_t from = fonts.find("---");
  from = fonts.find('\n', from);
  while (from != std::string::npos && from + 1 < fonts.size()) {
    const std::size_t end = fonts.find('\n', from + 1);
    const std::string row = fonts.substr(from + 1, end - from - 1);
    if (!row.empty()) {
      ++rows;
      // The "emb" column: the first "yes" or "no" after the encoding.
      EXPECT_NE(row.find(" yes yes "), std::string::npos) << "not embedded: " << row;
    }
    from = end;
  }
  EXPECT_GT(rows, 0u) << fonts;
}

INSTANTIATE_TEST_SUITE_P(Pages, ChromiumPdf,
                         testing::Values(Typically(), WithMarkupAndCharactersBeyond1251(),
                                         WithoutVariant()),
                         [](const auto& row) { return row.param.name; });

}  // namespace

#endif
