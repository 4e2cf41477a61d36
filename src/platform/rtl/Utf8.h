#pragma once
// The program's one UTF-8 decoder, and its encoder. Every text inside the program is
// UTF-8; whatever turns it into code points (the UTF-16 of the W functions and of the
// registry, the document's Windows-1251, the settings file's name folding, the save dialog's
// cuts) decodes it here, so ill-formed input means the same everywhere: each maximal
// part of a sequence that cannot be completed is one U+FFFD, the practice the Unicode
// Standard recommends and browsers follow.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[pos] and moves pos past it. A malformed or cut
// sequence, an overlong form, a surrogate or a value above U+10FFFF gives
// kReplacement and moves past the longest prefix that could have started a valid
// sequence (at least one byte), so decoding always makes progress. `wellFormed`
// tells a decoded U+FFFD from a replaced sequence.
char32_t Next(std::string_view text, std::size_t& pos, bool& wellFormed);
char32_t Next(std::string_view text, std::size_t& pos);

bool IsWellFormed(std::string_view text);
// The text with each ill-formed part replaced by U+FFFD (the identity on good text).
std::string ToWellFormed(std::string_view text);

void Append(std::string& out, char32_t code);

// The longest head of `text` of at most `room` bytes that ends where a decoded character
// ends (a Linux file name's limit is in bytes, and a cut must not leave half a letter).
std::string_view CutToBytes(std::string_view text, std::size_t room);

}  // namespace utf8
