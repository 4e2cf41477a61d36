/*
 * Checks the bytes WriteTitlePage produces. Each DocumentCase pairs fields with the lines in which
 * their document differs from the fixture, so Expected builds the whole document and the
 * comparison is byte for byte. Further tests cover the end of the document, an output that throws
 * midway, and a real file against the in-memory output.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/TextFile.h"
#include "support/TempDir.h"
#include "titlepage/TitlePage.h"
#include "titlepage/TitlePageFixture.h"

namespace {

using testing_support::SplitLines;

std::string Document(const TTitlePageFields& fields) {
  StringTextOutput out;
  WriteTitlePage(fields, out);
  return out.Take();
}

// The document is not UTF-8 but has one byte for each Cyrillic letter, so expected text is spelled
// in escapes while the fields are written as plain UTF-8 literals.
const char* const kVariantPrefix = "<p class=description>\xC2\xC0\xD0\xC8\xC0\xCD\xD2&nbsp;";

struct DocumentCase {
  const char* name;
  TTitlePageFields fields;
  // Lines (numbered from 1) that differ from the empty document, as the bytes
  // between their line ends; a value may itself hold a line end.
  std::map<int, std::string> lines;
  // Counted in CR LF line ends; a case raises it when a field brings line ends of its own.
  int lineCount = 115;
};

std::string Expected(const DocumentCase& c) {
  return testing_support::WithLines(testing_support::EmptyFieldsDocument(), c.lines);
}

std::vector<DocumentCase> DocumentCases() {
  TTitlePageFields cyrillic;
  cyrillic.Heading = "Министерство образования";
  cyrillic.Institution = "Университет";
  cyrillic.Department = "Кафедра ЭВМ";
  cyrillic.WorkName = "Отчёт по лабораторной работе №1";
  cyrillic.Note = "по курсу «Информатика»";
  cyrillic.PerformerRole = "Выполнила:";
  cyrillic.Performer = "Ёлкина Я.";
  cyrillic.GroupRole = "Поток:";
  cyrillic.Group = "ИВТ-1";
  cyrillic.CheckerRole = "Проверил:";
  cyrillic.Checker = "Щукин Ю.";
  cyrillic.City = "Москва";
  cyrillic.Year = "две тысячи";
  cyrillic.VariantOn = true;
  cyrillic.Variant = "семь";

  std::vector<DocumentCase> cases;
  cases.push_back({"all empty, switch off", {}, {}});

  DocumentCase blankNote{"note of one blank", {}, {{82, " "}}};
  blankNote.fields.Note = " ";
  cases.push_back(blankNote);

  DocumentCase emptyVariant{"switch on, empty variant", {}, {{83, kVariantPrefix}}};
  emptyVariant.fields.VariantOn = true;
  cases.push_back(emptyVariant);

  // With the switch off the text changes nothing, so no line is listed as different.
  DocumentCase hiddenVariant{"switch off, variant text", {}, {}};
  hiddenVariant.fields.Variant = "secret";
  cases.push_back(hiddenVariant);

  // Fields go into the page as written: neither the markup nor the ampersands are escaped.
  DocumentCase markup{"markup and ampersand", {}, {{64, "Tom & Jerry <i>\"x\"</i> &amp;"}}};
  markup.fields.Heading = "Tom & Jerry <i>\"x\"</i> &amp;";
  cases.push_back(markup);

  cases.push_back(
      {"Cyrillic in every field",
       cyrillic,
       {{64,
         "\xCC\xE8\xED\xE8\xF1\xF2\xE5\xF0\xF1\xF2\xE2\xEE "
         "\xEE\xE1\xF0\xE0\xE7\xEE\xE2\xE0\xED\xE8\xFF"},
        {67, "\xD3\xED\xE8\xE2\xE5\xF0\xF1\xE8\xF2\xE5\xF2"},
        {70, "\xCA\xE0\xF4\xE5\xE4\xF0\xE0 \xDD\xC2\xCC"},
        {79,
         "\xCE\xF2\xF7\xB8\xF2 \xEF\xEE \xEB\xE0\xE1\xEE\xF0\xE0\xF2\xEE\xF0\xED\xEE\xE9 "
         "\xF0\xE0\xE1\xEE\xF2\xE5 \xB9"
         "1"},
        {82, "\xEF\xEE \xEA\xF3\xF0\xF1\xF3 \xAB\xC8\xED\xF4\xEE\xF0\xEC\xE0\xF2\xE8\xEA\xE0\xBB"},
        {83, std::string(kVariantPrefix) + "\xF1\xE5\xEC\xFC"},
        {88, "\xC2\xFB\xEF\xEE\xEB\xED\xE8\xEB\xE0:"},
        {89, "\xA8\xEB\xEA\xE8\xED\xE0 \xDF."},
        {91, "\xCF\xEE\xF2\xEE\xEA:"},
        {92, "\xC8\xC2\xD2-1"},
        {94, "\xCF\xF0\xEE\xE2\xE5\xF0\xE8\xEB:"},
        {95, "\xD9\xF3\xEA\xE8\xED \xDE."},
        {106, "\xCC\xEE\xF1\xEA\xE2\xE0"},
        {109, "\xE4\xE2\xE5 \xF2\xFB\xF1\xFF\xF7\xE8"}}});

  // A character the encoding lacks becomes a decimal reference to its code point, so the emoji
  // U+1F600 is the single &#128512; and not two surrogate halves.
  DocumentCase outside{
      "characters outside Windows-1251", {}, {{106, "&#26481;&#20140; &#128512; caf&#233;"}}};
  outside.fields.City = "東京 😀 café";
  cases.push_back(outside);

  DocumentCase lineEnd{"a field holding line ends", {}, {{79, "one\r\ntwo\nthree"}}, 116};
  lineEnd.fields.WorkName = "one\r\ntwo\nthree";  // a lone LF is no CR LF line end
  cases.push_back(lineEnd);
  return cases;
}

TEST(WriteTitlePage, WritesTheDocumentForEachCase) {
  for (const DocumentCase& c : DocumentCases()) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Document(c.fields);
    EXPECT_EQ(bytes, Expected(c));
    EXPECT_EQ(SplitLines(bytes).size(), static_cast<std::size_t>(c.lineCount));
  }
}

TEST(WriteTitlePage, KeepsAHiddenVariantOutOfTheDocument) {
  TTitlePageFields fields;
  fields.Variant = "secret";
  EXPECT_EQ(Document(fields).find("secret"), std::string::npos);
}

TEST(WriteTitlePage, EndsWithTheLastLineAndItsLineEnd) {
  const std::string bytes = Document({});
  // "</HTML>" and CR LF are 9 bytes. A shorter document has to stop the test here, or the
  // subtraction below would wrap around.
  ASSERT_GE(bytes.size(), 9u);
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "</HTML>\r\n");
}

// Fails at one line, as a file does when the disk fills up.
class FailingOutput final : public TextOutput {
 public:
  explicit FailingOutput(int failingLine) : failingLine_(failingLine) {}
  void WriteLn(std::string_view) override {
    // The failing call is counted too, so calls() equals the failing line when nothing is written
    // after it.
    if (++calls_ == failingLine_) throw std::runtime_error("write failed");
  }
  int calls() const { return calls_; }

 private:
  int failingLine_;
  int calls_ = 0;
};

TEST(WriteTitlePage, StopsAtTheFirstLineThatFails) {
  // Covers the first line, two that carry fields (64 the heading, 83 the variant, hence the switch
  // on) and the last two. An exception from any of them must reach the caller with no further
  // WriteLn.
  for (const int line : {1, 64, 83, 114, 115}) {
    SCOPED_TRACE(line);
    FailingOutput out(line);
    TTitlePageFields fields;
    fields.VariantOn = true;
    EXPECT_THROW(WriteTitlePage(fields, out), std::runtime_error);
    EXPECT_EQ(out.calls(), line);
  }
}

TEST(WriteTitlePage, GivesAFileTheSameBytesAsMemory) {
  TTitlePageFields fields;
  fields.Heading = "Министерство";
  fields.Note = "примечание";
  fields.VariantOn = true;
  fields.Variant = "номер 3";
  testing_support::TempDir dir;
  TextFile file;
  file.Rewrite(dir.file("temp.html"));
  WriteTitlePage(fields, file);
  // The file is closed before it is read back, so that no bytes are still waiting in a buffer.
  file.CloseFile();
  EXPECT_EQ(testing_support::ReadBytes(dir.path() / "temp.html"), Document(fields));
}

}  // namespace
