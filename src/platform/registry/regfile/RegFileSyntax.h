#pragma once
// The lexical pieces of a .reg file that its reader and its writer share.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";
// The file opens with it: UTF-16LE, as the registry editor writes its exports (and the
// only form of a version-5 file it imports with every letter intact).
inline constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimLeft(std::string_view text);   // spaces and tabs
std::string_view TrimRight(std::string_view text);  // spaces and tabs

// "..." with \\ and \" escapes, at the front of `text` (which must start with
// the quote); takes it off `text`. A backslash before any other character is
// kept as it stands, as a hand-edited "C:\path" means it. False when the
// closing quote is missing.
bool TakeQuoted(std::string_view& text, std::string& value);
// The inverse: `value` in quotes, with \ and " escaped.
std::string Quoted(std::string_view value);

// Takes `word` (ASCII, in lower case; compared without case) off the front of `text`, if
// it is there.
bool TakeWord(std::string_view& text, std::string_view word);
// Takes 1 to `maxDigits` hex digits off the front of `text`.
bool TakeHexNumber(std::string_view& text, std::size_t maxDigits, std::uint32_t& number);
