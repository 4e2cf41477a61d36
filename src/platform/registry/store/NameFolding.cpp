#include "platform/registry/store/NameFolding.h"

namespace {

// The lower-case partner of a two-byte UTF-8 letter (lead, trail), or the pair
// itself. Only two-byte sequences carry letters of the folded ranges.
void FoldTwoBytes(unsigned lead, unsigned trail, std::string& out) {
  unsigned c = (lead & 0x1Fu) << 6 | (trail & 0x3Fu);
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F)) {
    c += 0x20;  // À..Þ, А..Я
  } else if (c >= 0x400 && c <= 0x40F) {
    c += 0x50;  // Ѐ..Џ (Ё among them)
  }
  out.push_back(static_cast<char>(0xC0 | c >> 6));
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool twoByteLead = byte >= 0xC2 && byte <= 0xDF;
    if (twoByteLead && i + 1 < name.size() &&
        (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
      FoldTwoBytes(byte, static_cast<unsigned char>(name[i + 1]), out);
      ++i;
    } else if (byte >= 'A' && byte <= 'Z') {
      out.push_back(static_cast<char>(byte + ('a' - 'A')));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  // Folding keeps every sequence's length, so names of different lengths differ.
  return a.size() == b.size() && FoldName(a) == FoldName(b);
}
