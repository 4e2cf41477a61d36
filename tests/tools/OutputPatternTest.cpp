// zorbal-render's output names, on both platforms: a field's value becomes one safe
// piece of a file name, and the pattern's own text stays as written.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/OutputPattern.h"

namespace {

using render::OutputPattern;
using render::SafeNamePiece;

TEST(SafeNamePiece, NeverNamesAFolderADeviceOrAnotherPlace) {
  // Separators, control characters and reserved punctuation each become "_", as do a leading dot
  // and trailing dots and blanks. In "../../etc/passwd" only the first dot leads, which gives
  // "_._.._etc_passwd". Device names get a "_" in front in any letter case and with an extension,
  // but "COM10" and "CONSOLE" are not device names and stay.
  const struct {
    const char* value;
    const char* piece;
  } cases[] = {
      {"Иванов И. И.", "Иванов И. И_"},
      {"a/b\\c", "a_b_c"},
      {"..", "__"},
      {".hidden", "_hidden"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {"", "_"},
      {"what?*:|<>\"", "what_______"},
      {"tab\there\nnew", "tab_here_new"},
      {"trailing. . ", "trailing____"},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {"Com7", "_Com7"},
      {"COM10", "COM10"},
      {"CONSOLE", "CONSOLE"},
      {"LPT1 ", "LPT1_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SafeNamePiece(c.value), c.piece);
  }
}

TEST(OutputPattern, PutsFieldsAndTheNumberIntoItsOwnText) {
  TTitlePageFields fields;
  fields.Performer = "Петрова/А";
  fields.Group = "Г-2";
  // Doubled braces stand for one: "{{{#}}}" reads as "{{", "{#}", "}}" and gives "{12}". The
  // slashes of the pattern stay, while the one inside Performer becomes "_".
  const OutputPattern pattern("pages/{Group}/{{{#}}}-{Performer}.html");
  EXPECT_TRUE(pattern.HasPlaceholder());
  EXPECT_EQ(pattern.NameFor(fields, 12), "pages/Г-2/{12}-Петрова_А.html");
  EXPECT_FALSE(OutputPattern("-").HasPlaceholder());
  EXPECT_EQ(OutputPattern("out.html").NameFor(fields, 1), "out.html");

  // Unknown, unclosed, unopened and empty placeholders are refused on construction, and so is
  // VariantOn, a field that is a switch and not text.
  for (const char* bad : {"{Colour}.html", "{Performer.html", "a}b", "{VariantOn}", "{}"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(OutputPattern{bad}, std::invalid_argument);
  }
}

}  // namespace
