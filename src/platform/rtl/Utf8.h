#pragma once
// Internal: one code point at a time out of UTF-8, and into it.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[pos] and moves pos past it. A malformed or cut
// sequence, an overlong form, a surrogate or a value above U+10FFFF gives
// kReplacement and moves past the longest prefix that could have started a valid
// sequence (at least one byte), so decoding always makes progress.
char32_t Next(std::string_view text, std::size_t& pos);

void Append(std::string& out, char32_t code);

}  // namespace utf8
