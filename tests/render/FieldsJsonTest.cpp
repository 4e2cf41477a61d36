// zorbal-render's fields on both platforms: what a record that leaves keys out, or gives
// a number, becomes.

#include <gtest/gtest.h>

#include <string>

#include "Unit1/Form1Window.h"
#include "render/FieldsJson.h"

namespace {

using render::ReadFields;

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ReadFields(c.json).*c.field, c.text);
  }

  for (const char* refused :
       {R"({"VariantOn": 1})", R"({"Year": null})", R"({"Year": true})", R"({"Year": [2026]})"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(ReadFields(refused), render::BadFields);
  }
  for (const char* malformed :
       {R"({"Year": 02026})", R"({"Year": 2026.})", R"({"Year": +1})", R"({"Year": -})"}) {
    SCOPED_TRACE(malformed);
    EXPECT_THROW(ReadFields(malformed), render::MalformedJson);
  }
}

}  // namespace
