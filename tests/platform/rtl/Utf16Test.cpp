/*
 * Checks the UTF-8 and UTF-16 conversions in both directions, first with text that survives the
 * round trip, then with broken input, where U+FFFD takes the place of what cannot be converted.
 */
#include "platform/rtl/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, ConvertsBothWays) {
  const struct {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"temp.html", u"temp.html"},
      {"Министерство образования", u"Министерство образования"},
      {"a😀b", u"a\xD83D\xDE00" u"b"},
      {"\xEF\xBF\xBF", u"\xFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf16, ReplacesWhatCannotBeConverted) {
  // The cut sequence E2 82 gives one U+FFFD, not one per byte. The literals are split because a
  // hex escape would otherwise swallow the following "b" as another digit.
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b\xE2\x82"), u"a\xFFFD" u"b\xFFFD");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D"), "\xEF\xBF\xBD");           // high surrogate alone at the end
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00" u"a"), "\xEF\xBF\xBD" "a");  // low surrogate first
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D" u"a"), "\xEF\xBF\xBD" "a");  // high surrogate before a non-surrogate
}

#ifdef _WIN32
TEST(Utf16, WidensAndNarrowsForTheWFunctions) {
  EXPECT_EQ(Widen("Файл.html"), L"Файл.html");
  EXPECT_EQ(Narrow(L"Файл.html"), "Файл.html");
}
#endif

}  // namespace
