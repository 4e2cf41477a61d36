// zorbal-render's output names, on both platforms: a field's value is text inside one
// name, and each part of the path a value is in is a name that is no device, that Windows
// keeps as written and that leads nowhere else; the pattern's own parts stay as written.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/rtl/Failure.h"
#include "platform/rtl/WindowsErrors.h"
#include "render/OutputPattern.h"

namespace {

using render::OutputPattern;

// The pattern of `text`, which must read.
OutputPattern Pattern(std::string_view text) {
  OutputPattern pattern;
  const Failure failure = OutputPattern::Read(text, pattern);
  EXPECT_FALSE(failure) << failure.reason;
  return pattern;
}

TEST(OutputPattern, EachPartAValueIsInIsOneSafeName) {
  const struct {
    const char* pattern;
    const char* performer;
    const char* group;
    std::size_t number;
    const char* name;
  } cases[] = {
      // A value's dots and blanks inside the name are kept; the part's ends are the rule's.
      {"{Performer}.html", "Иванов И. И.", "", 1, "Иванов И. И..html"},
      {"{Performer}", "Иванов И. И.", "", 1, "Иванов И. И_"},
      {"{Performer}", "trailing. . ", "", 1, "trailing____"},
      {"{Performer}.", "x", "", 1, "x_"},
      {".{Performer}", "x", "", 1, "_x"},
      // Separators and what Windows forbids never reach the path.
      {"{Performer}.html", "../../etc/passwd", "", 1, "_._.._etc_passwd.html"},
      {"{Performer}", "..", "", 1, "__"},
      {"{Performer}/{Group}.html", "..", ".", 1, "__/_.html"},
      {"{Performer}", "a/b\\c", "", 1, "a_b_c"},
      {"{Performer}", "what?*:|<>\"", "", 1, "what_______"},
      {"{Performer}", "tab\there\nnew", "", 1, "tab_here_new"},
      {"{Performer}-{Group}.html", "", "", 1, "_-_.html"},
      // Device names, whole or with any extension, however the part came together.
      {"{Performer}.html", "CON", "", 1, "_CON.html"},
      {"{Performer}{Group}.html", "CO", "N", 1, "_CON.html"},
      {"{Performer}{Group}", "NU", "L", 1, "_NUL"},
      {"{Performer}.html", "CONIN$", "", 1, "_CONIN$.html"},
      {"{Performer}.txt", "conout$", "", 1, "_conout$.txt"},
      {"{Performer}.tar.gz", "aux", "", 1, "_aux.tar.gz"},
      {"{Performer} .html", "Prn", "", 1, "_Prn .html"},
      {"COM{#}.html", "", "", 3, "_COM3.html"},
      {"lpt{#}", "", "", 0, "_lpt0"},
      {"LPT{Performer}", "¹", "", 1, "_LPT¹"},
      {"C:\\pages\\{Performer}.html", "nul", "", 1, "C:\\pages\\_nul.html"},
      // Not devices.
      {"x-{Performer}.html", "CON", "", 1, "x-CON.html"},
      {"COM{#}.html", "", "", 10, "COM10.html"},
      {"{Performer}", "CONSOLE", "", 1, "CONSOLE"},
      {"{Performer}", "LPT1 ", "", 1, "LPT1_"},
      // The pattern's own parts are the user's.
      {"../out/{Performer}.html", "a", "", 1, "../out/a.html"},
      {"/tmp/./{{CON}}/{#}.html", "", "", 2, "/tmp/./{CON}/2.html"},
      {"pages/{Group}/{{{#}}}-{Performer}.html", "Петрова/А", "Г-2", 12,
       "pages/Г-2/{12}-Петрова_А.html"},
      {"out.html", "CON", "", 1, "out.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + std::string(" with ") + c.performer + ", " + c.group);
    TTitlePageFields fields;
    fields.Performer = c.performer;
    fields.Group = c.group;
    EXPECT_EQ(Pattern(c.pattern).NameFor(fields, c.number), c.name);
  }
}

TEST(OutputPattern, KnowsItsPlaceholdersAndRefusesWhatIsNone) {
  EXPECT_TRUE(Pattern("{#}.html").HasPlaceholder());
  EXPECT_TRUE(Pattern("a/{Year}").HasPlaceholder());
  EXPECT_FALSE(Pattern("-").HasPlaceholder());
  EXPECT_FALSE(Pattern("{{Performer}}.html").HasPlaceholder());
  for (const char* bad : {"{Colour}.html", "{Performer.html", "a}b", "{VariantOn}", "{}"}) {
    SCOPED_TRACE(bad);
    OutputPattern pattern;
    EXPECT_EQ(OutputPattern::Read(bad, pattern).code, kErrorInvalidData);
  }
}

}  // namespace
