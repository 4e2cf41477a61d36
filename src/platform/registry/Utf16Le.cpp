/*
 * Converts between UTF-8 and UTF-16LE one code point at a time. Each public function reads a code
 * point, applies the IllFormed mode to what cannot be read, and appends the result in the other
 * encoding to a local string. That string reaches the caller only on success, so a false return
 * leaves the caller's output as it was.
 */
#include "platform/registry/Utf16Le.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUnit(std::string& out, std::uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

void AppendUtf16(std::string& out, char32_t c) {
  if (c < 0x10000) {
    AppendUnit(out, c);
  } else {
    // Above U+FFFF the remaining 20 bits are split over a surrogate pair: U+1F600 leaves 0xF600,
    // whose upper ten bits give D83D and lower ten DE00.
    c -= 0x10000;
    AppendUnit(out, 0xD800 + (c >> 10));
    AppendUnit(out, 0xDC00 + (c & 0x3FF));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one well-formed UTF-8 sequence at `at` (no overlongs, no surrogates,
// nothing above U+10FFFF); returns its length, or 0 when ill-formed.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    c = lead;
    // C0 and C1 are left out, as they could only begin an overlong form of an ASCII character.
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  // The caller keeps `at` below the size, so the subtraction cannot wrap.
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = c << 6 | (byte(at + i) & 0x3Fu);
  }
  // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the least
  // value 0x800 for three bytes, and is refused here.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16le, IllFormed mode) {
  std::string out;
  // No input byte yields more than two output bytes, so this is never too small.
  out.reserve(utf8.size() * 2);
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(utf8, at, c);
    if (length == 0) {
      if (mode == IllFormed::Fail) return false;
      c = kReplacement;
      at += 1;
    } else {
      at += length;
    }
    AppendUtf16(out, c);
  }
  utf16le = std::move(out);
  return true;
}

bool Utf16LeToUtf8(std::string_view utf16le, std::string& utf8, IllFormed mode) {
  if (utf16le.size() % 2 != 0 && mode == IllFormed::Fail) return false;
  const std::size_t units = utf16le.size() / 2;
  const auto unit = [&](std::size_t i) -> char32_t {
    return static_cast<unsigned char>(utf16le[2 * i]) |
           static_cast<char32_t>(static_cast<unsigned char>(utf16le[2 * i + 1])) << 8;
  };
  std::string out;
  // Only an estimate: a unit from U+0800 up takes three bytes, and the string then grows.
  out.reserve(units * 3 / 2);
  for (std::size_t i = 0; i < units; ++i) {
    char32_t c = unit(i);
    // A high surrogate counts only with a low one right after it; the pair uses up two units.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (mode == IllFormed::Fail) return false;
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  utf8 = std::move(out);
  return true;
}
