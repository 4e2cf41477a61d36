#include "platform/rtl/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/rtl/Utf8.h"

namespace {

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F (А to я) in order, and
// 0x00 to 0x7F are ASCII.
constexpr std::array<char16_t, 64> kUpperHalf = {
    // 0x80    0x81    0x82    0x83    0x84    0x85    0x86    0x87
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // Ђ Ѓ ‚ ѓ „ … † ‡
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // € ‰ Љ ‹ Њ Ќ Ћ Џ
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // ђ ‘ ’ “ ” • – —
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // (none) ™ љ › њ ќ ћ џ
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // nbsp Ў ў Ј ¤ Ґ ¦ §
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // Ё © Є « ¬ shy ® Ї
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // ° ± І і ґ µ ¶ ·
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // ё № є » ј Ѕ ѕ ї
};

constexpr char32_t kCyrillicA = 0x0410;  // byte 0xC0

struct Reverse {
  char16_t code;
  unsigned char byte;
  constexpr bool operator<(const Reverse& other) const { return code < other.code; }
};

constexpr auto kReverse = [] {
  std::array<Reverse, kUpperHalf.size()> table{};
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    table[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
  }
  std::sort(table.begin(), table.end());
  return table;
}();

// The byte for a code point, or -1 when Windows-1251 has none.
int ByteFor(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  if (code >= kCyrillicA && code < kCyrillicA + 64) return static_cast<int>(0xC0 + (code - kCyrillicA));
  if (code > 0xFFFF) return -1;
  const Reverse key{static_cast<char16_t>(code), 0};
  const auto* found = std::lower_bound(kReverse.begin(), kReverse.end(), key);
  if (found != kReverse.end() && found->code == code) return found->byte;
  return -1;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else if (byte < 0xC0) {
      utf8::Append(out, kUpperHalf[byte - 0x80u]);
    } else {
      utf8::Append(out, kCyrillicA + (byte - 0xC0u));
    }
  }
  return out;
}

std::string Utf8ToCp1251Html(std::string_view text) {
  // A character that Windows-1251 has takes no more bytes out than it took in; only a
  // reference (&#N;) takes more, and it makes room for itself. So the output is written
  // into a buffer of the input's size, without a check of its room at every byte.
  std::string out(text.size(), '\0');
  char* written = out.data();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      *written++ = static_cast<char>(lead);
      ++pos;
      continue;
    }
    // А to я, most of a Russian text: two bytes in, one out, without the general decoder.
    if ((lead == 0xD0 || lead == 0xD1) && pos + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[pos + 1]);
      const char32_t letter = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
      if ((next & 0xC0u) == 0x80u && letter >= kCyrillicA && letter < kCyrillicA + 64) {
        *written++ = static_cast<char>(0xC0 + (letter - kCyrillicA));
        pos += 2;
        continue;
      }
    }
    const char32_t code = utf8::Next(text, pos);
    if (const int byte = ByteFor(code); byte >= 0) {
      *written++ = static_cast<char>(byte);
      continue;
    }
    const std::string reference = "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
    const auto done = static_cast<std::size_t>(written - out.data());
    const std::size_t needed = done + reference.size() + (text.size() - pos);
    if (needed > out.size()) out.resize(needed);
    written = std::copy(reference.begin(), reference.end(), out.data() + done);
  }
  out.resize(static_cast<std::size_t>(written - out.data()));
  return out;
}
