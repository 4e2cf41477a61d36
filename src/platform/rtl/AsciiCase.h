#pragma once
// Comparing names that the system or the browser reads without case for the ASCII
// letters only (file extensions, HTML tag names): every other byte, a Windows-1251 or
// a UTF-8 one, compares as it is. Not through std::tolower, whose answer for a byte
// depends on the locale the program runs in.

#include <cstddef>
#include <string_view>

// Whether `text` is `lower` (ASCII, in lower case) in any case.
constexpr bool EqualsAsciiNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[at]) return false;
  }
  return true;
}
