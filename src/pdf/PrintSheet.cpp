// Inserting the print sheet: a byte search, case-insensitive on the ASCII tag names, so
// it works on the document's Windows-1251 bytes as they are.

#include "pdf/PrintSheet.h"

#include "pdf/HtmlTags.h"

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
