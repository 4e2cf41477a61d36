#include "platform/rtl/CaseFold.h"

#include <iterator>

#include "platform/rtl/Utf8.h"

namespace {

// The upper-case letters by ranges. In a range of pairs only every second code point,
// from the first, is a capital, and its small letter is the next one. `inRegistryNames`:
// the settings file folds the range too.
struct Capitals {
  char32_t first, last;
  int toSmall;
  bool pairs;
  bool inRegistryNames = false;
};

// Unicode's simple lower-case mapping of these ranges, each checked against it.
constexpr Capitals kCapitals[] = {
    {0x0041, 0x005A, 32, false, true},      // Latin A..Z
    {0x00C0, 0x00D6, 32, false, true},      // À..Ö
    {0x00D8, 0x00DE, 32, false, true},      // Ø..Þ
    {0x0100, 0x012F, 1, true},              // Latin Extended-A, Ā..Į
    {0x0130, 0x0130, 0x69 - 0x130, false},  // İ: i
    {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, 0xFF - 0x178, false},  // Ÿ: ÿ
    {0x0179, 0x017E, 1, true},
    {0x01CD, 0x01DC, 1, true},  // Latin Extended-B: the pinyin vowels and their kin
    {0x01DE, 0x01EF, 1, true},
    {0x01F4, 0x01F4, 1, false},
    {0x01F8, 0x021F, 1, true},
    {0x0222, 0x0233, 1, true},
    {0x0386, 0x0386, 38, false},  // Greek, Ά
    {0x0388, 0x038A, 37, false},
    {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false},
    {0x0391, 0x03A1, 32, false},  // Α..Ρ
    {0x03A3, 0x03AB, 32, false},  // Σ..Ϋ
    {0x03D8, 0x03EF, 1, true},
    {0x0400, 0x040F, 80, false, true},  // Cyrillic Ѐ..Џ, Ё among them
    {0x0410, 0x042F, 32, false, true},  // А..Я
    {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},
    {0x04C0, 0x04C0, 15, false},
    {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false},               // Armenian
    {0x10A0, 0x10C5, 0x2D00 - 0x10A0, false},  // Georgian Asomtavruli: Nuskhuri
    {0x1E00, 0x1E95, 1, true},                 // Latin Extended Additional
    {0x1E9E, 0x1E9E, 0xDF - 0x1E9E, false},    // ẞ: ß
    {0x1EA0, 0x1EFF, 1, true},
    {0xFF21, 0xFF3A, 32, false},  // full-width Ａ..Ｚ
};

enum class Fold { Case, RegistryName };

char32_t Folded(char32_t c, Fold fold) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  for (const Capitals& range : kCapitals) {
    if (c < range.first) break;
    if (fold == Fold::RegistryName && !range.inRegistryNames) continue;
    if (c <= range.last && (!range.pairs || (c - range.first) % 2 == 0)) {
      return static_cast<char32_t>(static_cast<int>(c) + range.toSmall);
    }
  }
  return c;
}

std::string Folded(std::string_view text, Fold fold) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    utf8::Append(out, Folded(utf8::Next(text, pos), fold));
  }
  return out;
}

}  // namespace

std::string FoldCase(std::string_view text) { return Folded(text, Fold::Case); }

std::string FoldRegistryName(std::string_view name) { return Folded(name, Fold::RegistryName); }
