/*
 * Scans the document's bytes from left to right, comparing names and text through
 * EqualsAsciiNoCase; both searches give npos when nothing matches.
 */
#include "pdf/HtmlTags.h"

#include "platform/rtl/AsciiCase.h"

namespace {

// The blanks that end a tag name, as HTML counts them.
bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

std::size_t AfterOpeningTag(std::string_view document, std::string_view tag) {
  for (std::size_t at = document.find('<'); at != std::string_view::npos;
       at = document.find('<', at + 1)) {
    const std::string_view rest = document.substr(at + 1);
    // The name needs one more character after it, and any later '<' leaves still less room, so the
    // search ends here.
    if (rest.size() <= tag.size()) break;
    if (!EqualsAsciiNoCase(rest.substr(0, tag.size()), tag)) continue;
    const char next = rest[tag.size()];
    // Keeps a longer name from matching: for "head", "<header>" has 'e' here and is passed over.
    if (next != '>' && !IsHtmlSpace(next)) continue;
    const std::size_t close = document.find('>', at);
    return close == std::string_view::npos ? close : close + 1;
  }
  return std::string_view::npos;
}

std::size_t CaseInsensitiveFind(std::string_view document, std::string_view text,
                                std::size_t from) {
  for (std::size_t at = from; at + text.size() <= document.size(); ++at) {
    if (EqualsAsciiNoCase(document.substr(at, text.size()), text)) return at;
  }
  return std::string_view::npos;
}
