// Inserting the print sheet: a byte search, case-insensitive on the ASCII tag names, so
// it works on the document's Windows-1251 bytes as they are.

#include "pdf/PrintSheet.h"

#include "pdf/HtmlTags.h"
#include "platform/rtl/Cp1251.h"

std::string WithPrintSheet(std::string_view document) {
  std::string copy(document);
  if (const std::size_t style = AfterOpeningTag(document, "style"); style != std::string::npos) {
    copy.insert(style, kPrintSheet);
    return copy;
  }
  const std::string element = "<style type=\"text/css\">" + std::string(kPrintSheet) + "</style>";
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
