/*
 * Parses by shortening the caller's view: a successful take moves it past what was consumed, a
 * failed one leaves it alone, so another form can be tried at the same spot. The trims return a
 * narrower view of the same characters instead. Quoted writes what TakeQuoted reads back.
 */
#include "platform/registry/regfile/RegFileSyntax.h"

#include "platform/rtl/AsciiCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool TakeQuoted(std::string_view& text, std::string& value) {
  value.clear();
  // Starts at 1 to step over the opening quote, which is not checked.
  for (std::size_t i = 1; i < text.size();) {
    // The run up to the next quote or backslash goes across whole.
    std::size_t stop = i;
    while (stop < text.size() && text[stop] != '"' && text[stop] != '\\') ++stop;
    value.append(text.substr(i, stop - i));
    if (stop == text.size()) break;
    if (text[stop] == '"') {
      text.remove_prefix(stop + 1);
      return true;
    }
    if (stop + 1 < text.size() && (text[stop + 1] == '\\' || text[stop + 1] == '"')) {
      value.push_back(text[stop + 1]);
      i = stop + 2;
    } else {
      // Only the backslash is consumed, so in "C:\path" the p begins the next run.
      value.push_back('\\');
      i = stop + 1;
    }
  }
  return false;
}

// Line breaks pass through unescaped, so callers must keep them out.
std::string Quoted(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

bool TakeWord(std::string_view& text, std::string_view word) {
  if (!EqualsAsciiNoCase(text.substr(0, word.size()), word)) return false;
  text.remove_prefix(word.size());
  return true;
}

bool TakeHexNumber(std::string_view& text, std::size_t maxDigits, std::uint32_t& number) {
  std::size_t digits = 0;
  std::uint32_t value = 0;
  while (digits < text.size() && HexDigit(text[digits]) >= 0) {
    // A run longer than the limit fails whole instead of being split.
    if (++digits > maxDigits) return false;
    // "1f," gives 1, then 1 * 16 + 15 = 31, and leaves the comma; beyond eight digits the top bits
    // would be lost.
    value = value << 4 | static_cast<std::uint32_t>(HexDigit(text[digits - 1]));
  }
  if (digits == 0) return false;
  text.remove_prefix(digits);
  number = value;
  return true;
}
