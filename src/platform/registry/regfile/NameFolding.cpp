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
  // Most names are ASCII, which needs no decoding: copied whole and lowered in place.
  folded.assign(name);
  char* const chars = folded.data();
  const std::size_t size = folded.size();
  std::size_t pos = 0;
  for (; pos < size && static_cast<unsigned char>(chars[pos]) < 0x80; ++pos) {
    if (chars[pos] >= 'A' && chars[pos] <= 'Z') chars[pos] = static_cast<char>(chars[pos] + 0x20);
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
