/*
 * Decodes UTF-8 one code point at a time and writes each to the end of the caller's string,
 * escaped, kept or dropped; the loop has no step, so utf8::Next must move `at` on.
 */
#include "docx/XmlText.h"

#include "platform/rtl/Utf8.h"

namespace {

bool AllowedInXml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = utf8::Next(utf8, at);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (AllowedInXml(c)) utf8::Append(out, c);
    }
  }
}
