#include "platform/registry/regfile/NameFolding.h"

#include "platform/rtl/Utf8.h"

namespace {

char32_t LowerCase(char32_t c) {
  const bool latin = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);  // À..Þ
  if (latin || (c >= 0x410 && c <= 0x42F)) return c + 0x20;                            // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ (Ё among them)
  return c;
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string folded;
  FoldNameInto(name, folded);
  return folded;
}

void FoldNameInto(std::string_view name, std::string& folded) {
  // Most names are ASCII or Cyrillic, whose letters fold within their own length:
  // copied whole and lowered in place, a two-byte sequence decoded where it stands.
  folded.assign(name);
  char* const chars = folded.data();
  const std::size_t size = folded.size();
  std::size_t pos = 0;
  while (pos < size) {
    const auto lead = static_cast<unsigned char>(chars[pos]);
    if (lead < 0x80) {
      if (lead >= 'A' && lead <= 'Z') chars[pos] = static_cast<char>(lead + 0x20);
      ++pos;
      continue;
    }
    // C2..DF and one continuation byte: U+0080..U+07FF, which folds to the same range.
    if (lead < 0xC2 || lead > 0xDF || pos + 1 == size) break;
    const auto trail = static_cast<unsigned char>(chars[pos + 1]);
    if ((trail & 0xC0) != 0x80) break;
    const char32_t lower = LowerCase(static_cast<char32_t>((lead & 0x1F) << 6 | (trail & 0x3F)));
    chars[pos] = static_cast<char>(0xC0 | (lower >> 6));
    chars[pos + 1] = static_cast<char>(0x80 | (lower & 0x3F));
    pos += 2;
  }
  if (pos == size) return;
  // The rest from the first other character on, decoded, where the length may change.
  folded.resize(pos);
  while (pos < name.size()) {
    if (const char c = name[pos]; static_cast<unsigned char>(c) < 0x80) {
      folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
      ++pos;
    } else {
      utf8::Append(folded, LowerCase(utf8::Next(name, pos)));
    }
  }
}
