// Inserting the print sheet: a byte search, case-insensitive on the ASCII tag names, so
// it works on the document's Windows-1251 bytes as they are.

#include "pdf/PrintSheet.h"

#include "pdf/HtmlTags.h"
#include "platform/rtl/Cp1251.h"
#include "titlepage/FramePlaces.h"

namespace {

// A length in twips as CSS points, as short as it goes: 6135 is "306.75pt", 80 "4pt".
std::string Points(int twips) {
  std::string text = std::to_string(twips / 20);
  if (const int hundredths = twips % 20 * 5; hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text + "pt";
}

std::string MakePrintSheetCss() {
  const std::string side = Points(kSideSpace);
  // The first sheet's top margin is the body's own; a sheet that the page runs on to gets
  // the same half centimetre at its top, and every sheet keeps it at its foot.
  std::string sheet = "@page{size:A4;margin:0.5cm 0}@page:first{margin-top:0}";
  sheet += "nobr{white-space:normal}";
  // A little room between the frame's side lines and the text, taken from the cell's
  // inside, so that no wrapped word touches a line and the lines stay where they are.
  sheet += "body>table>tbody>tr>td{overflow-wrap:anywhere;box-sizing:border-box;";
  sheet += "padding-left:" + side + ";padding-right:" + side + "}";
  // The role block still begins at its share of the frame's inside, as designed: that
  // share of the cell's content (the inside less both side spaces) falls short of it by
  // the share of the two side spaces, and the left one is already in front of it.
  sheet += "body>table>tbody>tr>td p.roles{margin-left:calc(" + std::to_string(kRolePercent) +
           "% + " + Points(kSideSpace * (2 * kRolePercent - 100) / 100) + ")}";
  // The places of the work's name and of the city: two zero-width floats of those heights
  // from the top of the cell, which the two clear.
  sheet +=
      "body>table>tbody>tr>td::before{content:\"\";float:left;height:" + Points(kNameTop) + "}";
  sheet +=
      "body>table>tbody>tr>td>p:first-child{float:right;margin:0;height:" + Points(kCityTop) + "}";
  // The spacers are the bare "<p>&nbsp;" paragraphs: no class and nothing inside but text.
  // Those above the work's name, and those below the role block.
  sheet += "body>table>tbody>tr>td>p:not([class]):not(:has(*)):has(~h1),";
  sheet += "body>table>tbody>tr>td>div~p:not([class]):not(:has(*)){display:none}";
  // Its own formatting context, so that an empty name is not collapsed through and what
  // follows it still clears the float.
  sheet += "body>table>tbody>tr>td>h1{clear:left;display:flow-root}";
  sheet += "body>table>tbody>tr>td>div~p.mesto{clear:right}";
  return sheet;
}

}  // namespace

const std::string& PrintSheetCss() {
  static const std::string sheet = MakePrintSheetCss();
  return sheet;
}

std::string WithPrintSheet(std::string_view document) {
  std::string copy(document);
  if (const std::size_t style = AfterOpeningTag(document, "style"); style != std::string::npos) {
    copy.insert(style, PrintSheetCss());
    return copy;
  }
  const std::string element = "<style type=\"text/css\">" + PrintSheetCss() + "</style>";
  const std::size_t head = AfterOpeningTag(document, "head");
  copy.insert(head == std::string::npos ? 0 : head, element);
  return copy;
}

namespace {

// Text as a title element holds it: markup characters as references, in the document's
// Windows-1251 (references for the characters it lacks).
std::string TitleText(std::string_view title) {
  std::string escaped;
  for (const char c : title) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return Utf8ToCp1251Html(escaped);
}

}  // namespace

std::string ForPrint(std::string_view document, std::string_view title) {
  std::string copy = WithPrintSheet(document);
  if (const std::size_t html = AfterOpeningTag(copy, "html"); html != std::string::npos)
    copy.insert(html - 1, " lang=\"ru\"");
  if (title.empty()) return copy;
  const std::size_t start = AfterOpeningTag(copy, "title");
  if (start == std::string::npos) return copy;
  const std::size_t end = CaseInsensitiveFind(copy, "</title", start);
  if (end == std::string::npos) return copy;
  copy.replace(start, end - start, TitleText(title));
  return copy;
}
