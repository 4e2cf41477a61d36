// The real browser: the title page as a print-ready PDF, checked with poppler's tools.
// Native only (the Windows build is tested with the stand-in); the machine's browser is
// the one the program finds, as it would for the user.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/FindBrowser.h"
#include "pdf/PdfPrinter.h"
#include "pdf/PdfWriter.h"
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

// Whether the PDF's catalog names Russian as its language: "/Lang (ru)", in the file as
// it stands or in one of its compressed streams.
bool SaysItsLanguageIsRussian(const std::string& pdf) {
  const std::string said = "/Lang (ru)";
  if (pdf.find(said) != std::string::npos) return true;
  for (std::size_t at = pdf.find("stream"); at != std::string::npos;
       at = pdf.find("stream", at + 6)) {
    std::size_t start = at + 6;
    if (pdf.compare(start, 2, "\r\n") == 0)
      start += 2;
    else if (pdf.compare(start, 1, "\n") == 0)
      start += 1;
    else
      continue;
    const std::size_t end = pdf.find("endstream", start);
    if (end == std::string::npos) break;
    std::string inflated(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(inflated.size());
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                   reinterpret_cast<const Bytef*>(pdf.data() + start),
                   static_cast<uLong>(end - start)) == Z_OK &&
        inflated.substr(0, size).find(said) != std::string::npos)
      return true;
  }
  return false;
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
  PdfOptions options;
  options.title = page.fields.WorkName;
  WritePdf(document.Bytes(), target, options);
  std::string left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
    left += entry.path().string() + "\n";
  EXPECT_EQ(left, "") << "written into the user's home";

  const std::string info = Poppler({"pdfinfo", target});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       594.96 x 841.92 pts (A4)"), std::string::npos) << info;
  // It says what it is: the work's name, as typed, markup and all, and the language.
  EXPECT_NE(info.find("Title:           " + page.fields.WorkName + "\n"), std::string::npos)
      << info;
  EXPECT_TRUE(SaysItsLanguageIsRussian(testing_support::ReadBytes(target)));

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

// --- Long values: every word inside the frame, the frame where it was designed ------

// A number as poppler writes it, whatever the locale says.
double Number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// A word as poppler places it on its page, in points from the page's top left.
struct Word {
  std::string text;
  int page;
  double xMin, yMin, xMax, yMax;
};

std::vector<Word> WordsOf(const std::string& pdf) {
  const std::string listing = Poppler({"pdftotext", "-bbox", pdf, "-"});
  static const std::regex kPage("<page ");
  static const std::regex kWord(
      "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\" "
      "yMax=\"(-?[0-9.]+)\">([^<]*)</word>");
  std::vector<Word> words;
  int page = 0;
  for (std::size_t at = 0; at < listing.size();) {
    const std::size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    at = end == std::string::npos ? listing.size() : end + 1;
    std::smatch m;
    if (std::regex_search(line, kPage)) ++page;
    if (std::regex_search(line, m, kWord))
      words.push_back({m[5], page, Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4])});
  }
  return words;
}

// The frame on the first page: what poppler's SVG of it draws besides the glyphs (which
// it keeps in its definitions), the table's border. Chromium strokes a whole frame as one
// rectangle and fills a side at a time when the frame runs on to another sheet.
struct Frame {
  double left, top, right, bottom;
};

std::optional<Frame> FrameOf(const std::string& pdf) {
  TempDir scratch;
  const std::string svg = scratch.file("page.svg");
  Poppler({"pdftocairo", "-svg", "-f", "1", "-l", "1", pdf, svg});
  const std::string drawing = testing_support::ReadBytes(svg);
  const std::size_t defined = drawing.find("</defs>");
  if (defined == std::string::npos) return std::nullopt;
  static const std::regex kPath("<path [^>]*d=\"([^\"]*)\"(?: transform=\"matrix\\(([^)]*)\\)\")?");
  std::optional<Frame> frame;
  for (std::sregex_iterator
           m(drawing.begin() + static_cast<std::ptrdiff_t>(defined), drawing.end(), kPath),
       end;
       m != end; ++m) {
    std::vector<double> matrix = {1, 0, 0, 1, 0, 0}, points;
    const auto numbers = [](std::string text, std::vector<double>& into) {
      std::replace(text.begin(), text.end(), ',', ' ');
      std::istringstream in(text);
      for (std::string token; in >> token;)
        if (token != "M" && token != "L" && token != "Z") into.push_back(Number(token));
    };
    if ((*m)[2].matched) {
      matrix.clear();
      numbers((*m)[2], matrix);
    }
    numbers((*m)[1], points);
    if (matrix.size() != 6) return std::nullopt;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      const double x = matrix[0] * points[i] + matrix[2] * points[i + 1] + matrix[4];
      const double y = matrix[1] * points[i] + matrix[3] * points[i + 1] + matrix[5];
      if (!frame) frame = Frame{x, y, x, y};
      frame = Frame{std::min(frame->left, x), std::min(frame->top, y), std::max(frame->right, x),
                    std::max(frame->bottom, y)};
    }
  }
  return frame;
}

std::string DocumentOf(const TTitlePageFields& fields) {
  StringTextOutput document;
  WriteTitlePage(fields, document);
  return document.Bytes();
}

std::string AllWords(const std::vector<Word>& words) {
  std::string all;
  for (const Word& w : words) all += w.text;
  return all;
}

// Realistic long values: a university's full official name (203 characters), two
// performers on one line, a checker's full rank (80 each), a long work name, and a word
// that is longer than a line.
const std::string kOfficialName =
    "Федеральное государственное автономное образовательное учреждение высшего образования "
    "«Московский государственный технический университет имени Н. Э. Баумана "
    "(национальный исследовательский университет)»";
const std::string kTwoPerformers =
    "студентки 3 курса, группа ИУ7-31Б: Ёлкина Анна Сергеевна и Жукова Дарья Петровна";
const std::string kCheckerRank =
    "доцент кафедры ИУ-7, кандидат технических наук, доцент Константинопольская Е. Н.";
const std::string kLongWork =
    "Разработка программного комплекса для автоматизированного анализа и визуализации "
    "данных о движении общественного транспорта";

struct LongPage {
  const char* name;
  TTitlePageFields fields;
  int pages;  // 2: taller than the frame, it runs on to a second sheet
};
void PrintTo(const LongPage& page, std::ostream* out) { *out << page.name; }

LongPage Long(const char* name, void (*change)(TTitlePageFields&), int pages = 1) {
  TTitlePageFields f = TypicalFields();
  change(f);
  return {name, f, pages};
}

class ChromiumPdfLongValues : public testing::TestWithParam<LongPage> {};

// The frame's lines 20 mm from the sheet's left edge and 5 mm from its right, whatever
// the values: the browser has not shrunk the page. Every word of every value is there,
// in order, and inside the frame.
TEST_P(ChromiumPdfLongValues, EveryWordStandsInsideTheFrameAtItsDesignedPlace) {
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  const LongPage& page = GetParam();
  TempDir folder;
  const std::string target = folder.file("long.pdf");
  WritePdf(DocumentOf(page.fields), target);

  const std::string info = Poppler({"pdfinfo", target});
  EXPECT_NE(info.find("Pages:           " + std::to_string(page.pages) + "\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("594.96 x 841.92 pts (A4)"), std::string::npos) << info;

  const std::optional<Frame> frame = FrameOf(target);
  ASSERT_TRUE(frame) << "no frame drawn";
  EXPECT_NEAR(frame->left, 56.7, 1.0);
  EXPECT_NEAR(frame->right, 581.0, 1.0);
  EXPECT_NEAR(frame->top, 14.2, 1.0);
  if (page.pages == 1) {
    EXPECT_NEAR(frame->bottom, 814.8, 1.0) << "the frame has grown";
  }

  const std::vector<Word> words = WordsOf(target);
  for (const Word& w : words) {
    EXPECT_GE(w.xMin, frame->left) << w.text;
    EXPECT_LE(w.xMax, frame->right) << w.text;
    // On the sheet, well off its edge: a sheet the page runs on to has a top margin too.
    EXPECT_GE(w.yMin, w.page == 1 ? frame->top : 7.0) << w.text;
    EXPECT_LE(w.yMax, 841.92 - 7.0) << w.text;
    if (page.pages == 1) {
      EXPECT_LE(w.yMax, frame->bottom) << w.text;
    }
  }
  // Nothing cut: each value whole, in the order of the page (a word split by the wrap
  // joins up again without its blanks).
  const std::string text = AllWords(words);
  const TTitlePageFields& f = page.fields;
  std::size_t at = 0;
  for (const std::string& value :
       {f.Heading, f.Institution, f.Department, f.WorkName, f.Note, f.PerformerRole + f.Performer,
        f.GroupRole + f.Group, f.CheckerRole + f.Checker, f.City, f.Year}) {
    const std::size_t found = text.find(WithoutBlanks(value), at);
    ASSERT_NE(found, std::string::npos) << value << "\nin " << text;
    at = found + WithoutBlanks(value).size();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ChromiumPdfLongValues,
    testing::Values(Long("OfficialName",
                         [](TTitlePageFields& f) { f.Institution = kOfficialName; }),
                    Long("TwoPerformersAndTheCheckersRank",
                         [](TTitlePageFields& f) {
                           f.PerformerRole = "Выполнили:";
                           f.Performer = kTwoPerformers;
                           f.Checker = kCheckerRank;
                         }),
                    Long("AllAtOnce",
                         [](TTitlePageFields& f) {
                           f.Institution = kOfficialName;
                           f.WorkName = kLongWork;
                           f.Performer = kTwoPerformers;
                           f.Checker = kCheckerRank;
                         }),
                    Long("AWordLongerThanALine",
                         [](TTitlePageFields& f) {
                           f.Performer =
                               "ЁлкинаАннаСергеевнаЖуковаДарьяПетровнаИвановаИринаИвановна";
                           f.Department = std::string(90, 'W');
                         }),
                    Long(
                        "TallerThanTheFrame",
                        [](TTitlePageFields& f) {
                          f.Institution = kOfficialName + " " + kOfficialName;
                          f.WorkName = kLongWork + " " + kLongWork;
                          f.Performer = kTwoPerformers + " " + kTwoPerformers;
                          f.Checker = kCheckerRank + " " + kCheckerRank;
                        },
                        2)),
    [](const auto& row) { return row.param.name; });

// The typical page is laid out exactly as the document's own flow lays it out. That
// flow, for comparison: the same page with its table wrapped in a bare <div>, out of
// reach of the print sheet's layout rules, so that only its page size applies.
TEST(ChromiumPdfTypical, LooksExactlyAsTheDocumentsOwnFlowLaysItOut) {
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  for (const bool variantOn : {true, false}) {
    SCOPED_TRACE(variantOn ? "variant" : "no variant");
    TTitlePageFields fields = TypicalFields();
    fields.VariantOn = variantOn;
    const std::string document = DocumentOf(fields);
    std::string flow = document;
    flow.insert(flow.find("<BODY>\r\n") + 8, "<div>");
    TempDir folder;
    WritePdf(document, folder.file("sheet.pdf"));
    WritePdf(flow, folder.file("flow.pdf"));

    const std::vector<Word> got = WordsOf(folder.file("sheet.pdf"));
    const std::vector<Word> want = WordsOf(folder.file("flow.pdf"));
    ASSERT_EQ(got.size(), want.size());
    // The city and the year keep their place on the sheet; without a variant line the
    // flow would have them 2 pt lower.
    const double slack = variantOn ? 0.1 : 2.5;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, want[i].text);
      EXPECT_EQ(got[i].page, 1);
      EXPECT_NEAR(got[i].xMin, want[i].xMin, 0.1) << got[i].text;
      EXPECT_NEAR(got[i].yMin, want[i].yMin, slack) << got[i].text;
    }
    const std::optional<Frame> frame = FrameOf(folder.file("sheet.pdf"));
    const std::optional<Frame> designed = FrameOf(folder.file("flow.pdf"));
    ASSERT_TRUE(frame && designed);
    EXPECT_NEAR(frame->left, designed->left, 0.01);
    EXPECT_NEAR(frame->right, designed->right, 0.01);
    EXPECT_NEAR(frame->bottom, designed->bottom, 0.01);
  }
}

// The places the print sheet holds: the work's name and the city stand as far below the
// frame's top line as on the typical page whatever is missing above them, and the year
// takes the city's place when there is no city. With the test above (the typical page is
// the document's own flow), they are where the flow of a typical page puts them.
TEST(ChromiumPdfPlaces, TheNameAndTheCityStandWhereTheTypicalPageHasThemWhateverIsAbove) {
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  // Where the first word of each text stands below the frame's top line, on the first page.
  const auto places = [](const std::string& pdf, std::vector<std::string> firstWords) {
    const std::optional<Frame> frame = FrameOf(pdf);
    EXPECT_TRUE(frame) << "no frame drawn";
    std::vector<double> found;
    for (const std::string& first : firstWords) {
      double place = -1;
      for (const Word& w : WordsOf(pdf))
        if (w.page == 1 && w.text == first && frame) place = w.yMin - frame->top;
      EXPECT_GE(place, 0) << first << " not found";
      found.push_back(place);
    }
    return found;
  };
  struct Change {
    const char* name;
    void (*change)(TTitlePageFields&);
    const char* cityWord;  // what stands in the city's place
  };
  const Change changes[] = {
      {"typical", [](TTitlePageFields&) {}, "Москва"},
      {"no department", [](TTitlePageFields& f) { f.Department = ""; }, "Москва"},
      {"no headings at all",
       [](TTitlePageFields& f) { f.Heading = f.Institution = f.Department = ""; }, "Москва"},
      {"no note and no variant",
       [](TTitlePageFields& f) {
         f.Note = "";
         f.VariantOn = false;
       },
       "Москва"},
      {"no city", [](TTitlePageFields& f) { f.City = ""; }, "2024"},
  };
  TempDir folder;
  std::vector<double> typical;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    TTitlePageFields fields = TypicalFields();
    c.change(fields);
    const std::string pdf = folder.file("page.pdf");
    WritePdf(DocumentOf(fields), pdf);
    const std::vector<double> got = places(pdf, {"Отчёт", c.cityWord});
    if (typical.empty()) typical = got;
    ASSERT_EQ(got.size(), typical.size());
    EXPECT_NEAR(got[0], typical[0], 0.1) << "the work's name";
    EXPECT_NEAR(got[1], typical[1], 0.1) << "the city";
  }
}

// A batch goes through one browser, and each of its pages is the page its record makes
// alone: the same text and the same number of pages, for 10 and for 100 records.
class ChromiumPdfBatch : public testing::TestWithParam<int> {};

TEST_P(ChromiumPdfBatch, EachPageIsItsRecordsPdfAloneThroughOneBrowser) {
  const std::optional<std::string> browser = FindBrowser(SystemBrowserPlaces());
  ASSERT_TRUE(browser) << "no Chromium-family browser installed";
  TempDir folder;
  // As root the browser, and so the wrapper that counts its starts, runs under its own id.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const std::string starts = folder.file("starts.log");
  const std::string counted = folder.file("counted-browser");
  testing_support::WriteBytes(
      counted, "#!/bin/sh\necho start >> '" + starts + "'\nexec '" + *browser + "' \"$@\"\n");
  std::filesystem::permissions(counted, std::filesystem::perms::all);
  const int records = GetParam();
  std::vector<std::string> documents;
  for (int record = 1; record <= records; ++record) {
    TTitlePageFields fields = TypicalFields();
    fields.Performer = "Студент " + std::to_string(record);
    // Every tenth one long enough to run on to a second sheet.
    if (record % 10 == 0)
      for (int word = 0; word < 400; ++word) fields.WorkName += " слово";
    documents.push_back(DocumentOf(fields));
  }
  PdfOptions options;
  options.browser = counted;
  std::vector<std::string> batch;
  {
    PdfPrinter printer(options);
    for (const std::string& document : documents) batch.push_back(printer.Print(document));
  }
  EXPECT_EQ(testing_support::ReadBytes(starts), "start\n") << "one browser for the whole batch";

  // Alone: every record of a short batch, and the first, a long one and the last of a long one.
  std::vector<int> alone;
  for (int record = 1; record <= records; ++record)
    if (records <= 10 || record == 1 || record == 50 || record == records) alone.push_back(record);
  for (const int record : alone) {
    SCOPED_TRACE("record " + std::to_string(record));
    const std::string inBatch = folder.file("batch.pdf");
    const std::string byItself = folder.file("alone.pdf");
    testing_support::WriteBytes(inBatch, batch[static_cast<std::size_t>(record - 1)]);
    WritePdf(documents[static_cast<std::size_t>(record - 1)], byItself);
    EXPECT_EQ(Poppler({"pdftotext", "-layout", inBatch, "-"}),
              Poppler({"pdftotext", "-layout", byItself, "-"}));
    const auto pages = [](const std::string& info) {
      return info.substr(info.find("Pages:"),
                         info.find('\n', info.find("Pages:")) - info.find("Pages:"));
    };
    EXPECT_EQ(pages(Poppler({"pdfinfo", inBatch})), pages(Poppler({"pdfinfo", byItself})));
  }
  // Each page of the batch is its own record's, not another's.
  for (int record = 1; record <= records; ++record) {
    const std::string inBatch = folder.file("page.pdf");
    testing_support::WriteBytes(inBatch, batch[static_cast<std::size_t>(record - 1)]);
    EXPECT_NE(Poppler({"pdftotext", inBatch, "-"}).find("Студент " + std::to_string(record) + "\n"),
              std::string::npos)
        << "record " << record;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChromiumPdfBatch, testing::Values(10, 100));

}  // namespace

#endif
