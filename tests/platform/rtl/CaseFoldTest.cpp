// Names that a file system without letter case takes for one name fold to one text;
// names it tells apart stay apart. The settings file's names fold only as they always
// have, so that names a stored file keeps apart are never merged.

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

TEST(CaseFold, RegistryNamesFoldAsciiLatin1AndBasicCyrillicOnly) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"SOFTWARE\\Zorbal MAIN", "software\\zorbal main"},
      {"ПЕТРОВ Ёлкина ЀЏ", "петров ёлкина ѐџ"},
      {"ÀÉÎÕÜ ÇØÆÞ", "àéîõü çøæþ"},
      // × lies among the Latin-1 capitals and has no case.
      {"× ÷", "× ÷"},
      // The wider alphabets of FoldCase stay as they are written.
      {"ŁÓDŹ Ÿ İ", "ŁódŹ Ÿ İ"},
      {"ΕΛΛΆΔΑ ՀԱՅ Ѡ Ґ ẞ ＡＢＣ", "ΕΛΛΆΔΑ ՀԱՅ Ѡ Ґ ẞ ＡＢＣ"},
      {"", ""},
      {"A\xFF"
       "B",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FoldRegistryName(c.text), c.folded);
  }
}

}  // namespace
