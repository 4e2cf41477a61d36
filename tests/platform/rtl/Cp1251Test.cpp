/*
 * Checks the conversions between Windows-1251 and UTF-8 in both directions. Single bytes are
 * decoded and compared with what the platform's converter gives, MultiByteToWideChar on Windows
 * and iconv elsewhere, so the expected table is not typed in here. The encoder is checked with
 * fixed cases: characters the code page holds, characters it lacks, and malformed UTF-8.
 */
#include "platform/rtl/Cp1251.h"

#include <gtest/gtest.h>

#include "platform/rtl/Utf16.h"

#ifdef _WIN32
#include "platform/rtl/Windows.h"
#else
#include <iconv.h>
#endif

namespace {

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// The system's own Windows-1251 table, to check ours against; "" when the
// system has no character for the byte.
std::string SystemDecode(int value) {
  const std::string in = Byte(value);
#ifdef _WIN32
  wchar_t wide[4] = {};
  // With MB_ERR_INVALID_CHARS an invalid byte makes the call return 0 instead of a substitute
  // character, and 0 becomes the "" that the caller skips.
  const int count = ::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in.data(), 1, wide, 4);
  if (count <= 0) return "";
  return Narrow(std::wstring_view(wide, static_cast<std::size_t>(count)));
#else
  iconv_t converter = ::iconv_open("UTF-8", "CP1251");
  // Not empty on purpose: "" would make the caller skip the byte, while this text fails the
  // comparison and shows the cause.
  if (converter == reinterpret_cast<iconv_t>(-1)) return "?no iconv";
  char inBuffer[1] = {in[0]};
  char outBuffer[8] = {};
  char* inPtr = inBuffer;
  char* outPtr = outBuffer;
  std::size_t inLeft = 1, outLeft = sizeof outBuffer;
  const std::size_t result = ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return "";
  // iconv lowers outLeft by the bytes it wrote: a two-byte Cyrillic letter leaves 6 of 8, so 2 are
  // taken.
  return std::string(outBuffer, sizeof outBuffer - outLeft);
#endif
}

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int value = 0; value < 256; ++value) all += Byte(value);
  EXPECT_EQ(Utf8ToCp1251Html(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, AgreesWithTheSystemTable) {
  int compared = 0;
  for (int value = 0; value < 256; ++value) {
    const std::string system = SystemDecode(value);
    if (system.empty()) continue;  // 0x98: undefined, the system has nothing to compare with
    SCOPED_TRACE("byte " + std::to_string(value));
    EXPECT_EQ(Cp1251ToUtf8(Byte(value)), system);
    ++compared;
  }
  // Of 256 bytes only 0x98 may be skipped, which leaves 255. Without this check a system that
  // decodes nothing would pass with no byte compared.
  EXPECT_GE(compared, 255) << "the system's table is missing";
}

TEST(Cp1251, EncodesKnownCharacters) {
  const struct {
    const char* utf8;
    const char* cp1251;
  } cases[] = {
      {"Ё", "\xA8"},   {"ё", "\xB8"},  {"№", "\xB9"}, {"€", "\x88"},  {"‚", "\x82"},
      {"А", "\xC0"},   {"я", "\xFF"},  {"Ґ", "\xA5"}, {"\xC2\x98", "\x98"},  // U+0098 is the undefined byte
      {"ВАРИАНТ", "\xC2\xC0\xD0\xC8\xC0\xCD\xD2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp1251Html(c.utf8), c.cp1251);
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
  }
}

// The number is the whole code point, not a UTF-16 unit: the emoji is U+1F600, hence one
// reference, 128512.
TEST(Cp1251, WritesMissingCharactersAsDecimalReferences) {
  const struct {
    const char* utf8;
    const char* html;
  } cases[] = {
      {"é", "&#233;"},
      {"日本", "&#26085;&#26412;"},
      {"a😀b", "a&#128512;b"},
      {"\xC2\x81", "&#129;"},  // a C1 control that the table does not hold
      {"<&\">", "<&\">"},      // nothing but missing characters is escaped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp1251Html(c.utf8), c.html);
  }
}

// U+FFFD is not in the code page, so each replacement comes out as &#65533;. A sequence that began
// validly and was cut gives one (E2 82), while bytes that can never start or continue a valid
// sequence give one each (C0 80 gives two, ED A0 80 three).
TEST(Cp1251, TakesMalformedUtf8AsReplacementCharacters) {
  const struct {
    const char* name;
    std::string utf8;
    const char* html;
  } cases[] = {
      {"stray continuation byte", "a\x80z", "a&#65533;z"},
      {"byte FF", "\xFF", "&#65533;"},
      {"cut two-byte sequence at the end", "a\xD0", "a&#65533;"},
      {"cut three-byte sequence before ASCII", "\xE2\x82z", "&#65533;z"},
      {"overlong NUL", "\xC0\x80", "&#65533;&#65533;"},
      {"encoded surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp1251Html(c.utf8), c.html);
  }
}

}  // namespace
