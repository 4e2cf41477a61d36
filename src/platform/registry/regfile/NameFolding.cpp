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
  std::string out;
  out.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    // Most names are ASCII, which needs no decoding.
    if (const char c = name[pos]; static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
      ++pos;
    } else {
      utf8::Append(out, LowerCase(utf8::Next(name, pos)));
    }
  }
  return out;
}
