#include <gtest/gtest.h>

#include <string_view>

#include "platform/rtl/AsciiCase.h"

namespace {

struct AsciiCase {
  std::string_view text;
  std::string_view lower;
  bool equal;
};

// Only A to Z fold: the characters beside them ('@' and '[' lie 32 below '`' and '{') and
// every byte above ASCII stay as they are, a Windows-1251 capital (А, 0xC0) and the
// Turkish dotted capital İ in UTF-8 included, whatever locale the program runs in.
TEST(EqualsAsciiNoCase, FoldsTheAsciiLettersOnly) {
  for (const AsciiCase& c : {
           AsciiCase{"style", "style", true},
           {"STYLE", "style", true},
           {"sTyLe", "style", true},
           {"", "", true},
           {".DocX", ".docx", true},
           {"styl", "style", false},
           {"styles", "style", false},
           {"@[", "`{", false},
           {"\xC0", "\xE0", false},
           {"\xC0", "\xC0", true},
           {"\xC4\xB0", "i", false},
           {"\xC4\xB0", "\xC4\xB0", true},
       }) {
    EXPECT_EQ(EqualsAsciiNoCase(c.text, c.lower), c.equal) << c.text << " / " << c.lower;
  }
}

}  // namespace
