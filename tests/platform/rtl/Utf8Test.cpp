// One rule for ill-formed UTF-8 wherever the program decodes it: each maximal part of a
// sequence that cannot be completed is one U+FFFD. The table holds bad input and the
// well-formed text it stands for; every former decoder must read the one as the other.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include "platform/registry/CaseName.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Utf8.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct BadInput {
  const char* what;
  std::string text;
  std::string readAs;  // the text with each ill-formed part replaced
};
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.what; }

const BadInput kBadInputs[] = {
    {"a stray continuation byte", "a\x80z", "a" + kFffd + "z"},
    {"two stray continuation bytes", "\xBF\x80", kFffd + kFffd},
    {"bytes that never start a sequence", "\xFF\xFE\xF5\x80", kFffd + kFffd + kFffd + kFffd},
    {"a two-byte overlong form", "\xC0\xAF", kFffd + kFffd},
    {"a three-byte overlong form", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
    {"an encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
    {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
    {"a two-byte sequence cut at the end", "Я\xD0", "Я" + kFffd},
    {"a three-byte sequence cut at the end", "\xE2\x82", kFffd},
    {"a four-byte sequence cut before a letter", "\xF0\x9F\x98я", kFffd + "я"},
    {"a lead before a non-continuation", "\xE2(\xA1", kFffd + "(" + kFffd},
    {"Cyrillic around a bad byte", "Имя\xFFфайла", "Имя" + kFffd + "файла"},
};

class IllFormedUtf8 : public testing::TestWithParam<BadInput> {};

TEST_P(IllFormedUtf8, ReadsAsItsReplacementInEveryDecoder) {
  const BadInput& c = GetParam();
  ASSERT_TRUE(utf8::IsWellFormed(c.readAs));
  EXPECT_FALSE(utf8::IsWellFormed(c.text));
  EXPECT_EQ(utf8::ToWellFormed(c.text), c.readAs);

  // The W functions' UTF-16, and the registry's UTF-16LE data.
  const std::u16string wide = Utf8ToUtf16(c.readAs);
  EXPECT_EQ(Utf8ToUtf16(c.text), wide);
  std::string expectedLe;
  for (const char16_t unit : wide) {
    expectedLe.push_back(static_cast<char>(unit & 0xFF));
    expectedLe.push_back(static_cast<char>(unit >> 8));
  }
  std::string le;
  EXPECT_TRUE(Utf8ToUtf16Le(c.text, le, IllFormed::Replace));
  EXPECT_EQ(le, expectedLe);
  EXPECT_FALSE(Utf8ToUtf16Le(c.text, le, IllFormed::Fail)) << "the settings file's check";

  // The document.
  EXPECT_EQ(Utf8ToCp1251Html(c.text), Utf8ToCp1251Html(c.readAs));

  // The save dialog's cut: at every room it ends where the decoder's characters end.
  for (std::size_t room = 0; room <= wide.size(); ++room) {
    SCOPED_TRACE(room);
    EXPECT_EQ(Utf8ToUtf16(CutToUtf16Units(c.text, room)), wide.substr(0, room));
  }

  // The settings file's names, which the registry would see through the W functions.
  EXPECT_EQ(FoldRegistryName(c.text), FoldRegistryName(c.readAs));
}

INSTANTIATE_TEST_SUITE_P(Table, IllFormedUtf8, testing::ValuesIn(kBadInputs),
                         registry_tests::CaseName<BadInput>);

TEST(Utf8, WellFormedTextIsReadAsItIs) {
  for (const std::string text : {"", "temp.html", "Министерство", "\xEF\xBF\xBD", "a😀b",
                                 "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(utf8::IsWellFormed(text));
    EXPECT_EQ(utf8::ToWellFormed(text), text);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  }
}

// A file name's cut: the longest head that fits, never half a character of one to four bytes.
TEST(Utf8, CutToBytesEndsWhereACharacterEnds) {
  const std::string text = "aя€😀";  // 1, 2, 3 and 4 bytes
  const char* const heads[] = {"",    "a",   "a",   "aя",  "aя",   "aя",
                               "aя€", "aя€", "aя€", "aя€", "aя€😀", "aя€😀"};
  for (std::size_t room = 0; room < std::size(heads); ++room) {
    SCOPED_TRACE(room);
    EXPECT_EQ(utf8::CutToBytes(text, room), heads[room]);
  }
}

}  // namespace
