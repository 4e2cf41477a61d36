// Names that a file system without letter case takes for one name fold to one text;
// names it tells apart stay apart.

#include <gtest/gtest.h>

#include "platform/rtl/CaseFold.h"

namespace {

TEST(CaseFold, FoldsTheCapitalsOfEachAlphabetToTheirSmallLetters) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"IVANOV Ivanov ivanov", "ivanov ivanov ivanov"},
      {"ПЕТРОВ Петров", "петров петров"},
      {"ЁЛКИНА Ёлкина", "ёлкина ёлкина"},
      {"ЎЗБЕК ЄВГЕН ЇЖАК Ґ", "ўзбек євген їжак ґ"},
      {"ÀÉÎÕÜ ÇØÆÞ", "àéîõü çøæþ"},
      {"ŁÓDŹ ŽĎÁR ŐRSÉG Ÿ", "łódź žďár őrség ÿ"},
      {"ΕΛΛΆΔΑ Ώ", "ελλάδα ώ"},
      {"ՀԱՅԱՍՏԱՆ", "հայաստան"},
      {"ỨNG ẞ", "ứng ß"},
      {"ＡＢＣ", "ａｂｃ"},
      {"ǍǏǑǓ", "ǎǐǒǔ"},
      // What has no case, and the small letters themselves, stay as they are.
      {"×÷ 123 _-. 東京 ß ı", "×÷ 123 _-. 東京 ß ı"},
      {"İ", "i"},
      {"", ""},
      // An ill-formed part is U+FFFD, as everywhere in the program.
      {"A\xFF"
       "B",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FoldCase(c.text), c.folded);
  }
}

}  // namespace
