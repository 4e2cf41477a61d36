// The Word document read by a program that is not ours (SchemaTest.cpp has unzip and
// xmllint check the container and each part): LibreOffice prints it to PDF, and each line
// must stand where Chromium prints the same line of the HTML page (within 3 mm), inside
// the frame, on one A4 page; a group's pages are each record's own page. Native only: the
// machine's LibreOffice and browser, as a user has them. One LibreOffice run for all the
// documents (it takes seconds).

#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "docx/DocxWriter.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfWriter.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

namespace {

constexpr double kMm = 72 / 25.4;

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a program without a shell in between interpreting the words; its output, or a
// failure of the test when it does not end with 0.
std::string Output(const std::vector<std::string>& words, const fs::path& scratch) {
  std::string command;
  for (const std::string& word : words) command += Quoted(word) + " ";
  const fs::path output = scratch / "output.txt";
  command += "> " + Quoted(output.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n"
                                                             << ReadBytes(output);
  return ReadBytes(output);
}

std::string WithoutBlanks(std::string text) {
  for (const std::string blank : {" ", "\n", "\f", "\u00A0"}) {
    for (std::size_t at; (at = text.find(blank)) != std::string::npos;)
      text.erase(at, blank.size());
  }
  return text;
}

// One line of a printed page: the middle of its words' boxes (which reads the same for
// two PDF makers, though one gives the face's ascent and descent as a box and the other
// its bounding box) and its words without blanks; and where its words start and end
// across the sheet.
struct Line {
  double y;
  std::string text;
  double left, right;
};

std::vector<std::vector<Line>> PrintedLines(const fs::path& pdf, const fs::path& scratch) {
  const std::string boxes = Output({"pdftotext", "-bbox", pdf.string(), "-"}, scratch);
  std::vector<std::vector<Line>> pages;
  // Lines of the form <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>, under a
  // <page …> line for each page.
  const auto number = [](const std::string& line, const char* name) {
    const std::size_t at = line.find(name);
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + std::strlen(name)));
  };
  std::size_t start = 0;
  while (start < boxes.size()) {
    std::size_t end = boxes.find('\n', start);
    if (end == std::string::npos) end = boxes.size();
    const std::string line = boxes.substr(start, end - start);
    start = end + 1;
    if (line.find("<page ") != std::string::npos) {
      pages.emplace_back();
      continue;
    }
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos || pages.empty()) continue;
    const std::size_t textStart = line.find('>', open) + 1;
    const std::string text = line.substr(textStart, line.find("</word>") - textStart);
    const double y = (number(line, "yMin=\"") + number(line, "yMax=\"")) / 2;
    const double left = number(line, "xMin=\""), right = number(line, "xMax=\"");
    std::vector<Line>& lines = pages.back();
    if (lines.empty() || std::abs(lines.back().y - y) > 2) lines.push_back({y, "", left, right});
    lines.back().text += WithoutBlanks(text);
    lines.back().left = std::min(lines.back().left, left);
    lines.back().right = std::max(lines.back().right, right);
  }
  return pages;
}

// The frame's lines on page `page`: the columns and rows of points that are dark over more
// than half the sheet.
struct Frame {
  std::vector<double> columns, rows;
};

Frame FrameOf(const fs::path& pdf, int page, const fs::path& scratch) {
  const fs::path image = scratch / "page";
  // At 72 dpi, one pixel a point, without smoothing: a 1 pt line is a row of black pixels.
  Output(
      {"pdftoppm", "-r", "72", "-aa", "no", "-aaVector", "no", "-gray", "-f", std::to_string(page),
       "-l", std::to_string(page), "-singlefile", pdf.string(), image.string()},
      scratch);
  const std::string pgm = ReadBytes(image.string() + ".pgm");
  // "P5\n<width> <height>\n255\n" and the pixels.
  std::size_t at = 0;
  const auto number = [&] {
    while (at < pgm.size() && !std::isdigit(static_cast<unsigned char>(pgm[at]))) ++at;
    std::size_t end = at;
    while (end < pgm.size() && std::isdigit(static_cast<unsigned char>(pgm[end]))) ++end;
    const int value = std::stoi(pgm.substr(at, end - at));
    at = end;
    return value;
  };
  at = 2;
  const int width = number(), height = number();
  number();
  const std::string_view pixels = std::string_view(pgm).substr(at + 1);
  const auto dark = [&](int x, int y) {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]) < 128;
  };
  std::vector<int> inColumn(static_cast<std::size_t>(width)),
      inRow(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!dark(x, y)) continue;
      ++inColumn[static_cast<std::size_t>(x)];
      ++inRow[static_cast<std::size_t>(y)];
    }
  }
  Frame frame;
  for (int x = 0; x < width; ++x)
    if (inColumn[static_cast<std::size_t>(x)] > height / 2) frame.columns.push_back(x);
  for (int y = 0; y < height; ++y)
    if (inRow[static_cast<std::size_t>(y)] > width / 2) frame.rows.push_back(y);
  return frame;
}

// Whether a line of the frame stands within 1 pt of `place` (points from the sheet's edge).
bool HasLineAt(const std::vector<double>& lines, double place) {
  for (const double line : lines)
    if (std::abs(line - place) <= 1.5) return true;
  return false;
}

struct Page {
  std::string name;
  TTitlePageFields fields;
};

// A university's full official name (203 characters).
const std::string kOfficialName =
    "Федеральное государственное автономное образовательное учреждение высшего образования "
    "«Московский государственный технический университет имени Н. Э. Баумана "
    "(национальный исследовательский университет)»";

std::vector<Page> Pages() {
  // Realistic long values, wrapped inside the frame and on one page in both: a heading
  // of two lines, the full official name, a performer's full name and year of study, a
  // checker's rank.
  TTitlePageFields longer = TypicalFields();
  longer.Heading =
      "Федеральное государственное бюджетное образовательное учреждение высшего "
      "образования";
  longer.Institution = kOfficialName;
  longer.PerformerRole = "Выполнила:";
  longer.Performer = "студентка 3 курса Ёлкина Анна Сергеевна";
  longer.CheckerRole = "Проверил:";
  longer.Checker = "доцент кафедры ИУ-7, к. т. н. Петров П. П.";

  // The headings taller than the room above the work's name: it and all below it move
  // down, the city keeps its place.
  TTitlePageFields pushed = TypicalFields();
  pushed.Institution = kOfficialName + " " + kOfficialName;

  // Without a department the work's name keeps its place; without a city the year
  // takes the city's.
  TTitlePageFields noDepartment = TypicalFields();
  noDepartment.Department = "";
  TTitlePageFields noCity = TypicalFields();
  noCity.City = "";

  TTitlePageFields beyond = TypicalFields();
  beyond.Institution = "Université Paris-Saclay — École normale supérieure";
  beyond.Note = "Σ ∫ ≈ € ✓ ½";
  beyond.Performer = "Łukasz Żółć";
  beyond.City = "Kraków";

  // As the window is at its first start: the role lists on their first items, the
  // variant switch on, every edit box empty.
  TTitlePageFields empty;
  empty.PerformerRole = "Выполнил:";
  empty.GroupRole = "Группа:";
  empty.CheckerRole = "Проверил:";
  empty.VariantOn = true;

  TTitlePageFields variantOff = TypicalFields();
  variantOff.VariantOn = false;

  return {{"typical", TypicalFields()},    {"long", longer},
          {"beyond-1251", beyond},         {"empty", empty},
          {"variant-off", variantOff},     {"pushed", pushed},
          {"no-department", noDepartment}, {"no-city", noCity}};
}

TEST(LibreOfficeReadsTheWordDocument, AsOneFramedA4PageWithEachLineWhereTheBrowserPrintsIt) {
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  TempDir folder, scratch, home;
  const ScopedEnvironment ownHome("HOME", home.path().string());
  const auto written = std::chrono::system_clock::now();

  std::vector<std::string> convert = {
      "env",
      "HOME=" + home.path().string(),
      "LC_ALL=C.UTF-8",
      "soffice",
      "--headless",
      "-env:UserInstallation=file://" + (home.path() / "profile").string(),
      "--convert-to",
      "pdf",
      "--outdir",
      (folder.path() / "lo").string()};
  const std::vector<Page> pages = Pages();
  // The browser's PDFs side by side, each in its own run and folder: one after another
  // they would take most of this test's time.
  std::vector<std::future<void>> browsers;
  for (const Page& page : pages) {
    const fs::path docx = folder.path() / (page.name + ".docx");
    WriteBytes(docx, DocxBytes({page.fields}, written));
    convert.push_back(docx.string());
    StringTextOutput html;
    WriteTitlePage(page.fields, html);
    browsers.push_back(std::async(std::launch::async, [&folder, &page, document = html.Bytes()] {
      WritePdf(document, (folder.path() / (page.name + ".chromium.pdf")).string());
    }));
  }
  // Markup typed into a field is text in Word.
  TTitlePageFields markup = TypicalFields();
  markup.WorkName = "Анализ <b>данных</b> & \"кавычки\"";
  WriteBytes(folder.path() / "markup.docx", DocxBytes({markup}, written));
  convert.push_back((folder.path() / "markup.docx").string());
  // Realistic values at their full length, two performers and the checker's rank of 80
  // characters each: one framed page, every word inside the frame. Their places are not
  // compared: the role lines wrap to eight, each of Word's 2.1 pt taller than the
  // browser's (PageLayout.cpp), so the last stands 15 pt lower than in the PDF.
  TTitlePageFields full = pages[1].fields;
  full.WorkName =
      "Разработка программного комплекса для автоматизированного анализа и визуализации "
      "данных о движении общественного транспорта";
  full.PerformerRole = "Выполнили:";
  full.Performer =
      "студентки 3 курса, группа ИУ7-31Б: Ёлкина Анна Сергеевна и Жукова Дарья Петровна";
  full.Checker = "доцент кафедры ИУ-7, кандидат технических наук, доцент Константинопольская Е. Н.";
  WriteBytes(folder.path() / "full.docx", DocxBytes({full}, written));
  convert.push_back((folder.path() / "full.docx").string());
  // A group of three: typical, beyond Windows-1251, empty.
  WriteBytes(folder.path() / "group.docx",
             DocxBytes({pages[0].fields, pages[2].fields, pages[3].fields}, written));
  convert.push_back((folder.path() / "group.docx").string());
  Output(convert, scratch.path());
  for (std::future<void>& browser : browsers) browser.get();

  std::vector<std::vector<Line>> own;
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const fs::path word = folder.path() / "lo" / (page.name + ".pdf");
    ASSERT_TRUE(fs::exists(word)) << "LibreOffice wrote no PDF";
    const std::string info = Output({"pdfinfo", word.string()}, scratch.path());
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    const std::vector<std::vector<Line>> printed = PrintedLines(word, scratch.path());
    const std::vector<std::vector<Line>> browser =
        PrintedLines(folder.path() / (page.name + ".chromium.pdf"), scratch.path());
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(browser.size(), 1u);
    std::string lines;
    for (std::size_t i = 0; i < std::max(printed[0].size(), browser[0].size()); ++i) {
      lines +=
          i < printed[0].size() ? std::to_string(printed[0][i].y) + " " + printed[0][i].text : "-";
      lines += " | ";
      lines +=
          i < browser[0].size() ? std::to_string(browser[0][i].y) + " " + browser[0][i].text : "-";
      lines += "\n";
    }
    ASSERT_EQ(printed[0].size(), browser[0].size()) << lines;
    for (std::size_t i = 0; i < printed[0].size(); ++i) {
      EXPECT_EQ(printed[0][i].text, browser[0][i].text) << lines;
      EXPECT_LE(std::abs(printed[0][i].y - browser[0][i].y), 3 * kMm) << lines;
    }
    // The places the print sheet holds and the Word page's rows reach: the work's name and
    // the city (the year in an empty city's stead) stand where the browser has them to
    // within half a point, when the headings leave them there and when they push them
    // down. Measured from the page's first line: the two makers' boxes of a line stand
    // about a point apart all down the page.
    const TTitlePageFields& f = page.fields;
    for (const std::string& held : {f.WorkName, f.City.empty() ? f.Year : f.City}) {
      if (held.empty()) continue;
      const auto placeOf = [&](const std::vector<Line>& onPage) {
        for (const Line& line : onPage)
          if (line.text.rfind(WithoutBlanks(held), 0) == 0) return line.y - onPage.front().y;
        ADD_FAILURE() << held << " not found\n" << lines;
        return 0.0;
      };
      EXPECT_NEAR(placeOf(printed[0]), placeOf(browser[0]), 0.5) << held << "\n" << lines;
    }
    own.push_back(printed[0]);

    // The frame: its outer edges 20 mm from the left, 5 mm from the top and the right,
    // 10 mm from the bottom, each line 1 pt.
    const Frame frame = FrameOf(word, 1, scratch.path());
    EXPECT_TRUE(HasLineAt(frame.columns, 20 * kMm + 0.5)) << "left";
    EXPECT_TRUE(HasLineAt(frame.columns, 205 * kMm - 0.5)) << "right";
    EXPECT_TRUE(HasLineAt(frame.rows, 5 * kMm + 0.5)) << "top";
    EXPECT_TRUE(HasLineAt(frame.rows, 287 * kMm - 0.5)) << "bottom";
  }

  {
    SCOPED_TRACE("full length");
    const fs::path word = folder.path() / "lo" / "full.pdf";
    const std::string info = Output({"pdfinfo", word.string()}, scratch.path());
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    const std::vector<std::vector<Line>> printed = PrintedLines(word, scratch.path());
    ASSERT_EQ(printed.size(), 1u);
    std::string text;
    for (const Line& line : printed[0]) {
      EXPECT_GT(line.left, 20 * kMm) << line.text;
      EXPECT_LT(line.right, 205 * kMm) << line.text;
      EXPECT_GT(line.y, 5 * kMm) << line.text;
      EXPECT_LT(line.y, 287 * kMm) << line.text;
      text += line.text;
    }
    // Every value whole, in the page's order.
    std::size_t at = 0;
    for (const std::string& value :
         {full.Heading, full.Institution, full.Department, full.WorkName, full.Note,
          full.PerformerRole + full.Performer, full.GroupRole + full.Group,
          full.CheckerRole + full.Checker, full.City, full.Year}) {
      const std::size_t found = text.find(WithoutBlanks(value), at);
      ASSERT_NE(found, std::string::npos) << value << "\nin " << text;
      at = found + WithoutBlanks(value).size();
    }
    const Frame frame = FrameOf(word, 1, scratch.path());
    EXPECT_TRUE(HasLineAt(frame.rows, 287 * kMm - 0.5)) << "bottom";
  }

  const std::string markupText = WithoutBlanks(
      Output({"pdftotext", (folder.path() / "lo" / "markup.pdf").string(), "-"}, scratch.path()));
  EXPECT_NE(markupText.find("Анализ<b>данных</b>&\"кавычки\""), std::string::npos) << markupText;

  // The group: page i is record i's own page, word for word and place for place.
  const fs::path group = folder.path() / "lo" / "group.pdf";
  ASSERT_TRUE(fs::exists(group));
  const std::vector<std::vector<Line>> groupPages = PrintedLines(group, scratch.path());
  ASSERT_EQ(groupPages.size(), 3u);
  const std::size_t records[] = {0, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("group page " + std::to_string(i + 1));
    const std::vector<Line>& alone = own[records[i]];
    ASSERT_EQ(groupPages[i].size(), alone.size());
    for (std::size_t j = 0; j < alone.size(); ++j) {
      EXPECT_EQ(groupPages[i][j].text, alone[j].text);
      EXPECT_NEAR(groupPages[i][j].y, alone[j].y, 0.2);
    }
    const Frame frame = FrameOf(group, static_cast<int>(i + 1), scratch.path());
    EXPECT_TRUE(HasLineAt(frame.columns, 20 * kMm + 0.5));
    EXPECT_TRUE(HasLineAt(frame.rows, 5 * kMm + 0.5));
  }
}

}  // namespace

#endif
