// zorbal-render's fields on both platforms: what a record that leaves keys out, or gives
// a number, becomes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Unit1/Form1Window.h"
#include "platform/rtl/Failure.h"
#include "platform/rtl/WindowsErrors.h"
#include "render/FieldsJson.h"

namespace {

// Where the reader stopped in a test's text: the byte's offset, as it is given.
std::string Byte(std::size_t offset) { return "byte " + std::to_string(offset); }

// The fields of `json`, which must read.
TTitlePageFields ReadFields(std::string_view json) {
  TTitlePageFields fields;
  const Failure failure = render::ReadFields(json, Byte, fields);
  EXPECT_FALSE(failure) << failure.reason;
  return fields;
}

// What the reader says is wrong with `json`: "" when it reads. Malformed JSON is told with
// where it breaks ("malformed JSON at byte 7"), bad fields without.
std::string Refusal(std::string_view json) {
  TTitlePageFields fields;
  const Failure failure = render::ReadFields(json, Byte, fields);
  if (failure) {
    EXPECT_EQ(failure.code, kErrorInvalidData);
  }
  return failure.reason;
}

bool IsMalformed(const std::string& refusal) {
  return refusal.find(" at byte ") != std::string::npos;
}

// A record without its roles is the page the window makes at its first start.
using FirstStartRoles = Form1Window;

TEST_F(FirstStartRoles, AreARecordsRolesWhenItNamesNone) {
  const TTitlePageFields fields = ReadFields(R"({"Performer": "Ёлкина"})");
  EXPECT_EQ(fields.PerformerRole, Form1->ComboBox7->Text());
  EXPECT_EQ(fields.GroupRole, Form1->ComboBox8->Text());
  EXPECT_EQ(fields.CheckerRole, Form1->ComboBox10->Text());
  EXPECT_FALSE(fields.PerformerRole.empty());

  // A role given, even an empty one, is the record's own.
  const TTitlePageFields own = ReadFields(
      R"({"PerformerRole": "Выполнила:", "GroupRole": "", "CheckerRole": "Проверила:"})");
  EXPECT_EQ(own.PerformerRole, "Выполнила:");
  EXPECT_EQ(own.GroupRole, "");
  EXPECT_EQ(own.CheckerRole, "Проверила:");
}

TEST(FieldsJson, TakesANumberAsTheTextItIsWrittenAs) {
  const struct {
    const char* json;
    std::string TTitlePageFields::*field;
    const char* text;
  } cases[] = {
      {R"({"Year": 2026})", &TTitlePageFields::Year, "2026"},
      {R"({"Group": -12})", &TTitlePageFields::Group, "-12"},
      {R"({"Variant": 0, "VariantOn": true})", &TTitlePageFields::Variant, "0"},
      {R"({"Note": 1.50e+3})", &TTitlePageFields::Note, "1.50e+3"},
      // The library hands an integer over as its value alone: its text must still come out.
      {R"({"Year": -0})", &TTitlePageFields::Year, "-0"},
      {R"({"Year": 0})", &TTitlePageFields::Year, "0"},
      {R"({"Year": 1e2})", &TTitlePageFields::Year, "1e2"},
      {R"({"Year": -0.0})", &TTitlePageFields::Year, "-0.0"},
      {R"({"Group": -9223372036854775808})", &TTitlePageFields::Group, "-9223372036854775808"},
      {R"({"Group": 18446744073709551615})", &TTitlePageFields::Group, "18446744073709551615"},
      // Past 64 bits an integer is read as a double: the text, not 1.8446744073709552e19.
      {R"({"Group": 18446744073709551616})", &TTitlePageFields::Group, "18446744073709551616"},
      {R"({"Group": -9223372036854775809})", &TTitlePageFields::Group, "-9223372036854775809"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ReadFields(c.json).*c.field, c.text);
  }

  for (const char* refused :
       {R"({"VariantOn": 1})", R"({"Year": null})", R"({"Year": true})", R"({"Year": [2026]})"}) {
    SCOPED_TRACE(refused);
    const std::string refusal = Refusal(refused);
    EXPECT_NE(refusal, "");
    EXPECT_FALSE(IsMalformed(refusal)) << refusal;
  }
  for (const char* malformed :
       {R"({"Year": 02026})", R"({"Year": 2026.})", R"({"Year": +1})", R"({"Year": -})"}) {
    SCOPED_TRACE(malformed);
    EXPECT_TRUE(IsMalformed(Refusal(malformed)));
  }
}

// A field is taken once: a second value for it is refused, however its key is spelled.
TEST(FieldsJson, RefusesAKeyGivenTwice) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"Year": "2025", "Year": "2026"})", "duplicate key \"Year\""},
      {R"({"Year": 2026, "Heading": "x", "Ye\u0061r": 2026})", "duplicate key \"Year\""},
      {R"({"VariantOn": true, "VariantOn": true})", "duplicate key \"VariantOn\""},
      // The first problem is the one told.
      {R"({"Colour": 1, "Year": 1, "Year": 2})", "unknown key \"Colour\""},
      {R"({"Colour": 1, "Colour": 2})", "unknown key \"Colour\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Refusal(c.json), c.message);
  }
  // Keys inside a value are not fields: the value is refused for what it is.
  EXPECT_EQ(Refusal(R"({"Note": {"a": 1, "a": 2}})"), "\"Note\" must be a string or a number");
  EXPECT_TRUE(IsMalformed(Refusal(R"({"Year": 1, "Year": 2,})")));
}

// Where reading stopped, and what is wrong there when it is more than malformed.
TEST(FieldsJson, TellsWhereTheJsonBreaksAndWhatALoneSurrogateIs) {
  const std::string lone = "a lone surrogate escape (half of a UTF-16 pair)";
  const struct {
    std::string json;
    std::size_t offset;
    std::string problem;
  } cases[] = {
      {R"({"Heading": "\ud800"})", 19, lone},        // a high half, then the string ends
      {R"({"Heading": "\udc00 "})", 18, lone},       // a low half alone
      {R"({"Heading": "\ud800\u0041"})", 24, lone},  // a high half, then no low one
      {R"({"Heading": "\uDBFF\uDBFF"})", 24, lone},  // a high half, then another
      {R"({"\ud800": "x"})", 8, lone},               // in a key too
      {R"({"Year": 1e400})", 13, "a number too large to read (give it as a string)"},
      {"{\"Heading\": \"x\",\n  oops\n}", 19, "malformed JSON"},
      {"{\"Heading\": \"x\"", 15, "malformed JSON"},  // the end
      {"", 0, "malformed JSON"},
      {"{\"Heading\": \"\xFF\"}", 13, "malformed JSON"},
      {"{\"Heading\": \"\x01\"}", 13, "malformed JSON"},
      // A bad field before the break: the break is what is told.
      {R"({"Colour": "red", "Heading": "\udc00"})", 35, lone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Refusal(c.json), c.problem + " at " + Byte(c.offset));
  }
  // A whole pair is one character.
  EXPECT_EQ(ReadFields(R"({"Heading": "\ud83d\ude00"})").Heading, "\xF0\x9F\x98\x80");
}

// Nesting costs the reader a bit a level, not the stack: any depth is only a wrong value.
TEST(FieldsJson, AValueNestedDeeperThanAnyStackIsOnlyAWrongValue) {
  const std::size_t depth = 200'000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(Refusal(R"({"Note": )" + nested + "}"), "\"Note\" must be a string or a number");
  EXPECT_TRUE(IsMalformed(Refusal(R"({"Note": )" + std::string(depth, '['))));
}

std::vector<std::pair<std::size_t, std::string>> Elements(std::string_view text) {
  std::vector<std::pair<std::size_t, std::string>> elements;
  const Failure failure =
      render::ForEachElement(text, Byte, [&](std::size_t offset, std::string_view element) {
        EXPECT_EQ(element.data(), text.data() + offset);
        elements.emplace_back(offset, element);
      });
  EXPECT_FALSE(failure) << failure.reason;
  return elements;
}

// Each element of an array, whatever it is, is its own text where it stands.
TEST(FieldsJson, FindsEachElementOfAnArray) {
  using Found = std::vector<std::pair<std::size_t, std::string>>;
  EXPECT_EQ(Elements("[]"), Found{});
  EXPECT_EQ(Elements(" [ ] "), Found{});
  EXPECT_EQ(Elements(R"([{"Performer": "a"},{"Performer": "b"}])"),
            (Found{{1, R"({"Performer": "a"})"}, {20, R"({"Performer": "b"})"}}));
  EXPECT_EQ(Elements("[\r\n  {\"Note\": \"],[\\\"\"} ,\r\n  {}\r\n]\r\n"),
            (Found{{5, "{\"Note\": \"],[\\\"\"}"}, {28, "{}"}}));
  // Numbers, which the library reads a byte past, and every other kind of value.
  EXPECT_EQ(Elements(R"([1,-2.5e+3 , 0,"x\"]",true,false,null,[1,[2,{}]],{"a":[]}])"),
            (Found{{1, "1"},
                   {3, "-2.5e+3"},
                   {13, "0"},
                   {15, R"("x\"]")"},
                   {22, "true"},
                   {27, "false"},
                   {33, "null"},
                   {38, "[1,[2,{}]]"},
                   {49, R"({"a":[]})"}}));
  EXPECT_EQ(Elements("[7]"), (Found{{1, "7"}}));
  EXPECT_EQ(Elements("[\"\xD0\x96\"\n]"), (Found{{1, "\"\xD0\x96\""}}));
}

TEST(FieldsJson, HandsOverNoElementOfABrokenArray) {
  const struct {
    const char* json;
    std::size_t offset;
  } cases[] = {
      {R"([{"Performer": "a"}, {])", 22},        {R"([{"Performer": "a"},])", 20},
      {R"([{"Performer": "a"}] [])", 21},        {R"([{"Performer": "a"})", 19},
      {R"([{"Performer": "a"}, "\udc00"])", 27}, {R"({"Performer": "a"})", 0},  // not an array
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    bool called = false;
    const Failure failure = render::ForEachElement(
        c.json, Byte, [&](std::size_t, std::string_view) { called = true; });
    EXPECT_EQ(failure.code, kErrorInvalidData);
    EXPECT_TRUE(failure.reason.ends_with(" at " + Byte(c.offset))) << failure.reason;
    EXPECT_FALSE(called);
  }
}

TEST(FieldsJson, TellsAnObjectAnArrayAndLinesApart) {
  using render::InputShape;
  const struct {
    const char* text;
    InputShape shape;
  } cases[] = {
      {R"({"Performer": "a"})", InputShape::Object},
      {"{\n  \"Performer\": \"a\"\n}\n", InputShape::Object},
      {"[\n  {\"Performer\": \"a\"}\n]", InputShape::Array},
      {" [{\"Performer\": \"a\"}]\n\n", InputShape::Array},
      {"{\"Performer\": \"a\"}\n{\"Performer\": \"b\"}", InputShape::Lines},
      {"\r\n{\"Performer\": \"a\"}\r\n{\"Performer\": \"b\"}\r\n", InputShape::Lines},
      {"[{\"Performer\": \"a\"}]\n[]", InputShape::Lines},
      // A first line that is no value of its own: the whole is one value, broken or not.
      {"{\"Performer\": \"\\ud800\"}\n{}", InputShape::Object},
      {"[\n]\n", InputShape::Array},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(render::ShapeOf(c.text), c.shape);
  }
}

}  // namespace
