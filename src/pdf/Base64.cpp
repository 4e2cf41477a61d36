/*
 * Converts bytes to base64 text and back through a 24-bit group, which is three bytes on one side
 * and four 6-bit digits on the other.
 */
#include "pdf/Base64.h"

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char digit) {
  if (digit >= 'A' && digit <= 'Z') return digit - 'A';
  if (digit >= 'a' && digit <= 'z') return digit - 'a' + 26;
  if (digit >= '0' && digit <= '9') return digit - '0' + 52;
  if (digit == '+') return 62;
  if (digit == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encoded(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    unsigned group = 0;
    for (std::size_t i = 0; i < 3; ++i)
      group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    // A group of `count` bytes needs count + 1 digits, and '=' fills the rest: the single byte "M"
    // (0x4D) gives group 0x4D0000, digits 19 and 16, so "TQ==".
    for (std::size_t i = 0; i < 4; ++i)
      text.push_back(i <= count ? kDigits[(group >> (18 - 6 * i)) & 63] : '=');
  }
  return text;
}

std::optional<std::string> Base64Decoded(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    // Only the last group may be padded; a '=' anywhere else reaches ValueOf, which gives -1, and
    // the whole text is refused.
    const std::size_t padding =
        last ? (text[at + 3] == '=' ? 1 : 0) + (text[at + 2] == '=' ? 1 : 0) : 0;
    unsigned group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const int value = i >= 4 - padding ? 0 : ValueOf(text[at + i]);
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<unsigned>(value);
    }
    // Each '=' takes one byte off the group: "TQ==" has padding 2 and yields one byte.
    for (std::size_t i = 0; i < 3 - padding; ++i)
      bytes.push_back(static_cast<char>((group >> (16 - 8 * i)) & 0xFF));
  }
  return bytes;
}
