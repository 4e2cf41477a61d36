#include "platform/rtl/Utf8.h"

namespace utf8 {

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

char32_t Next(std::string_view text, std::size_t& pos, bool& wellFormed) {
  wellFormed = false;
  // The caller must ensure pos < text.size(). Moving pos before any test is what guarantees
  // progress on a bad lead byte.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    wellFormed = true;
    return lead;
  }

  std::size_t length = 0;
  char32_t code = 0;
  // The allowed range of the second byte keeps out overlong forms, surrogates
  // and values above U+10FFFF at the first byte where they show.
  unsigned char low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms, so they fall to the last branch with stray
  // continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }

  for (std::size_t i = 1; i < length; ++i) {
    if (pos >= text.size()) return kReplacement;
    const auto byte = static_cast<unsigned char>(text[pos]);
    // The offending byte is not consumed, so E2 82 41 gives one U+FFFD and then a plain "A".
    if (i == 1 ? (byte < low || byte > high) : !IsContinuation(byte)) return kReplacement;
    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte & 0x3Fu);
    ++pos;
  }
  wellFormed = true;
  return code;
}

char32_t Next(std::string_view text, std::size_t& pos) {
  bool wellFormed = false;
  return Next(text, pos, wellFormed);
}

bool IsWellFormed(std::string_view text) {
  bool wellFormed = true;
  // Stops at the first ill-formed part; empty text counts as well-formed.
  for (std::size_t pos = 0; pos < text.size() && wellFormed;) Next(text, pos, wellFormed);
  return wellFormed;
}

std::string ToWellFormed(std::string_view text) {
  if (IsWellFormed(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t pos = 0; pos < text.size();) Append(out, Next(text, pos));
  return out;
}

// The code is written unchecked, so a surrogate must be replaced beforehand, as ToUtf8 in
// Utf16.cpp does.
void Append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string_view CutToBytes(std::string_view text, std::size_t room) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    Next(text, next);
    if (next > room) break;
    pos = next;
  }
  return text.substr(0, pos);
}

}  // namespace utf8
