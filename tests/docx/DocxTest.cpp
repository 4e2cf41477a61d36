// The Word document as the library writes it, on both platforms: the same parts byte for
// byte (the files under data/ are what both builds must write), text as XML, the page's
// paragraphs as the HTML page shows them, and the file written whole or not at all.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "docx/DocxWriter.h"
#include "docx/PageLayout.h"
#include "docx/XmlText.h"
#include "docx/Zip.h"
#include "docx/ZipParts.h"
#include "platform/rtl/Exception.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadZip;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

namespace {

// The time of writing the data files hold.
std::chrono::system_clock::time_point GoldenTime() {
  using namespace std::chrono;
  // Clock points of system_clock count from the UTC epoch, so the sum is 08:30:05 UTC whatever
  // zone the machine is in. The data files and the core.xml test both depend on this exact second.
  return sys_days{year{2024} / 9 / 1} + hours{8} + minutes{30} + seconds{5};
}

const fs::path kData = ZORBAL_DOCX_DATA;

// Where two texts first differ, with a little of each from there: a part is too long to
// be shown whole.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // The walk stops at the first unequal byte or at the end of the shorter text, so a text that is
  // a prefix of the other is still reported as different.
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Equal means that both ends were reached together; the empty result is what callers compare
  // against. "abc" and "abcd" stop at 3, which is the end of the first only, and give: at byte 3:
  // "" against "d".
  if (at == a.size() && at == b.size()) return "";
  // The index never passes either size, and substr at exactly the size gives an empty text instead
  // of throwing. The 80 are bytes, so a Cyrillic letter may be cut in half at the end.
  return "at byte " + std::to_string(at) + ": \"" + a.substr(at, 80) + "\" against \"" +
         b.substr(at, 80) + "\"";
}

TEST(DocxParts, TheTypicalPageIsTheseSevenPartsByteForByte) {
  // The time is passed in because it is stored in a part; with the current time the bytes could
  // not match the data files.
  const auto entries = ReadZip(DocxBytes({TypicalFields()}, GoldenTime()));
  std::vector<std::string> names;
  for (const auto& [name, content] : entries) {
    names.push_back(name);
    // A zip name uses forward slashes, which fs::path takes as separators on both platforms. A
    // mismatch does not stop the loop, so each differing part is reported by name.
    EXPECT_EQ(FirstDifference(content, ReadBytes(kData / "typical" / fs::path(name))), "") << name;
  }
  // The loop checks just the parts that are there. This comparison also catches a missing,
  // additional or reordered one.
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/core.xml",
                                      "word/_rels/document.xml.rels", "word/document.xml",
                                      "word/styles.xml", "word/settings.xml"}));
}

TEST(DocxParts, AGroupIsEachRecordsOwnBodyInOrderEachAfterTheFirstOnANewPage) {
  TTitlePageFields second = TypicalFields();
  // The records differ in the performer alone, so a page repeated or put in the wrong order
  // changes the bytes.
  second.Performer = "Петров П. П.";
  // Takes the main part out of a freshly written document; an absent part gives an empty text.
  const auto body = [](const std::vector<TTitlePageFields>& pages) {
    for (const auto& [name, content] : ReadZip(DocxBytes(pages, GoldenTime())))
      if (name == "word/document.xml") return content;
    return std::string();
  };
  const std::string one = body({TypicalFields()});
  const std::string two = body({second});
  const std::string group = body({TypicalFields(), second});
  // The 8 is the length of "<w:body>", so start is the first byte of the body's content.
  const std::size_t start = one.find("<w:body>") + 8;
  // The section properties close the body and belong to the whole document, so the page's own
  // content ends where they begin.
  const std::size_t end = one.find("<w:sectPr>");
  std::string secondPage = two.substr(start, end - start);
  // The 7 is the length of "<w:pPr>": the break becomes the first property of the page's first
  // paragraph, and no paragraph is added for it.
  secondPage.insert(secondPage.find("<w:pPr>") + 7, "<w:pageBreakBefore/>");
  // The head and the section properties appear once, from the single-page document; between them
  // stand the first body and then the second with its break.
  EXPECT_EQ(group, one.substr(0, end) + secondPage + one.substr(end));
}

TEST(DocxParts, TheTitleIsTheFirstWorkNameAndTheTimeIsInUtc) {
  TTitlePageFields fields = TypicalFields();
  // The name holds the characters that XML reserves, so the title shows whether it is escaped. The
  // second record keeps its usual name, which must not become the title.
  fields.WorkName = "Отчёт <№3> & \"итоги\"";
  std::string core;
  for (const auto& [name, content] : ReadZip(DocxBytes({fields, TypicalFields()}, GoldenTime())))
    if (name == "docProps/core.xml") core = content;
  EXPECT_NE(core.find("<dc:title>Отчёт &lt;№3&gt; &amp; &quot;итоги&quot;</dc:title>"),
            std::string::npos)
      << core;
  EXPECT_NE(core.find(">2024-09-01T08:30:05Z</dcterms:modified>"), std::string::npos) << core;
}

TEST(DocxParts, ADocumentNeedsAPage) {
  // An empty list is refused with an exception, so callers never get the bytes of a document
  // without pages.
  EXPECT_THROW(DocxBytes({}, GoldenTime()), std::invalid_argument);
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits. The texts are std::string because one of them holds a NUL.
struct XmlCase {
  const char* name;
  std::string text;
  std::string xml;
};

class XmlTextCases : public testing::TestWithParam<XmlCase> {};

TEST_P(XmlTextCases, AreEscapedAndKeptOrDropped) {
  // The function appends, so out starts empty and ends up holding nothing but its output.
  std::string out;
  AppendXmlText(out, GetParam().text);
  EXPECT_EQ(out, GetParam().xml);
}

// The literals are split after hex escapes, which would otherwise swallow a following letter such
// as b as another digit. The control case gives its length, 9, because a plain literal would end
// at the NUL; XML 1.0 allows 7F, so that byte stays. EF BF BE and EF BF BF are U+FFFE and U+FFFF,
// which are dropped, while each ill-formed byte, FF or a lone D0, becomes U+FFFD (EF BF BD).
// Double quotes are escaped, single ones are not.
INSTANTIATE_TEST_SUITE_P(Texts, XmlTextCases,
                         testing::Values(XmlCase{"Markup", "<b>a & b</b> \"c\" 'd'",
                                                 "&lt;b&gt;a &amp; b&lt;/b&gt; &quot;c&quot; 'd'"},
                                         XmlCase{"BeyondWindows1251", "Σ ∫ ≈ ✓ € 😀 中文 Łódź",
                                                 "Σ ∫ ≈ ✓ € 😀 中文 Łódź"},
                                         XmlCase{"ControlsXmlCannotHold",
                                                 std::string("a\x01"
                                                             "b\x1F"
                                                             "c\x7F"
                                                             "d\0e",
                                                             9),
                                                 "abc\x7F"
                                                 "de"},
                                         XmlCase{"NoncharactersXmlCannotHold",
                                                 "a\xEF\xBF\xBE"
                                                 "b\xEF\xBF\xBF"
                                                 "c",
                                                 "abc"},
                                         XmlCase{"TabAndLineEndsKept", "a\tb\r\nc", "a\tb\r\nc"},
                                         XmlCase{"IllFormedUtf8",
                                                 "a\xFF"
                                                 "b\xD0",
                                                 "a\xEF\xBF\xBD"
                                                 "b\xEF\xBF\xBD"}),
                         [](const auto& row) { return row.param.name; });

// What a part of the page shows, paragraph by paragraph: a text, or "" for a spacer.
std::vector<std::string> Shown(const std::vector<WordParagraph>& paragraphs) {
  // Only texts are compared through this list; spacing and line heights need checks of their own.
  std::vector<std::string> texts;
  for (const WordParagraph& paragraph : paragraphs) texts.push_back(paragraph.text);
  return texts;
}

TEST(PageLayout, TheTypicalPageIsThePdfsParagraphsInOrderAroundThePlacesOfTheNameAndCity) {
  const WordPage page = LayOutTitlePage(TypicalFields());
  EXPECT_EQ(page.opening.text, "");
  // The spacers above the work's name and below the role block are the rows' heights.
  EXPECT_EQ(Shown(page.toName),
            (std::vector<std::string>{"Министерство образования и науки Российской Федерации",
                                      "Московский государственный технический университет",
                                      "Кафедра вычислительной техники", ""}));
  // The work's name opens this part. A role and its value share one paragraph, joined by a space,
  // and the no-break space keeps the variant's number on the line of its word.
  EXPECT_EQ(
      Shown(page.toCity),
      (std::vector<std::string>{"Отчёт по лабораторной работе №3", "по курсу «Программирование»",
                                "ВАРИАНТ\u00A07", "", "", "Выполнил: Иванов И. И.",
                                "Группа: ИВТ-21", "Проверила: Петрова П. П.", ""}));
  EXPECT_EQ(Shown(page.fromCity), (std::vector<std::string>{"Москва", "2024"}));
}

TEST(PageLayout, AFieldThatShowsNothingHasNoParagraphAndTheNextKeepsTheBrowsersPlace) {
  TTitlePageFields fields = TypicalFields();
  fields.Heading = "  ";
  fields.Performer = "";
  fields.Note = " ";  // not empty: no spacer in its place, but shows nothing
  // The switch decides, not the text: the variant below is filled in and must still not show.
  fields.VariantOn = false;
  fields.Variant = "не видно";
  const WordPage page = LayOutTitlePage(fields);
  EXPECT_EQ(page.toName.front().text, "Московский государственный технический университет");
  const std::vector<std::string> middle = Shown(page.toCity);
  // With an empty performer the role still shows, without a trailing space.
  EXPECT_EQ(std::count(middle.begin(), middle.end(), "Выполнил:"), 1);
  // The sum is 4. A spacer for the blank note would make it 5.
  EXPECT_EQ(std::count(middle.begin(), middle.end(), ""), 1 + 2 + 1)
      << "the variant's spacer, the two above the roles and the row's end";
  for (const std::string& text : middle) EXPECT_EQ(text.find("не видно"), std::string::npos);
  // Tabs and line ends are blanks on the page.
  fields.City = "Санкт-\tПетербург\r\n";
  // Each blank character becomes one space, neither merged nor trimmed: the tab gives one, and the
  // CR and LF give the two at the end.
  EXPECT_EQ(Shown(LayOutTitlePage(fields).fromCity),
            (std::vector<std::string>{"Санкт- Петербург  ", "2024"}));
}

// The work's name and the city stand at their places whatever shows above them, as the
// PDF's print sheet puts them: the rows' heights are the same on every page, each row's
// last paragraph is a gap of its own, never a negative space.
TEST(PageLayout, TheNameAndTheCityKeepTheirPlacesWhateverShowsAboveThem) {
  const WordPage typical = LayOutTitlePage(TypicalFields());
  TTitlePageFields noDepartment = TypicalFields();
  noDepartment.Department = "";
  TTitlePageFields noVariant = TypicalFields();
  noVariant.VariantOn = false;
  TTitlePageFields noCity = TypicalFields();
  noCity.City = " ";
  // Default-made fields are the extreme case: no headings, name, roles, city or year.
  TTitlePageFields nothing;
  TTitlePageFields onlyYear;
  onlyYear.Year = "2024";
  for (const TTitlePageFields& fields :
       {TypicalFields(), noDepartment, noVariant, noCity, nothing, onlyYear}) {
    const WordPage page = LayOutTitlePage(fields);
    EXPECT_EQ(page.nameRowHeight, typical.nameRowHeight);
    EXPECT_EQ(page.cityRowHeight, typical.cityRowHeight);
    for (const auto* part : {&page.toName, &page.toCity, &page.fromCity}) {
      // An empty part must end the test here, since back() and front() below need at least one
      // paragraph.
      ASSERT_FALSE(part->empty());
      for (const WordParagraph& p : *part) EXPECT_GE(p.spaceBefore, 0);
      EXPECT_GT(part->back().line, 0);
    }
    EXPECT_EQ(page.toName.back().text, "");
    EXPECT_EQ(page.toCity.back().text, "");
    // The line after each row (a name, a city, or a year in an empty city's stead)
    // starts right at the row's end.
    if (!fields.WorkName.empty()) {
      // Without a work's name another paragraph comes first in this part and may have space before
      // it, so the check applies just when there is a name.
      EXPECT_EQ(page.toCity.front().spaceBefore, 0);
    }
    if (!page.fromCity.front().text.empty()) {
      EXPECT_EQ(page.fromCity.front().spaceBefore, 0);
    }
  }
  EXPECT_EQ(Shown(LayOutTitlePage(nothing).fromCity), std::vector<std::string>{""})
      << "a table is followed by a paragraph";
}

TEST(Zip, EntriesComeBackAsAddedEmptyAndLargeAlike) {
  std::string large;
  // Since 7 and 26 share no factor, the text runs through all 26 letters before repeating: a, h,
  // o, v, c. The largest product, 1399993, fits an int.
  for (int i = 0; i < 200000; ++i) large += static_cast<char>('a' + i * 7 % 26);
  ZipWriter zip;
  zip.Add("empty.xml", "");
  zip.Add("folder/large.bin", large);
  const testing_support::ZipEntries entries = ReadZip(zip.Finish());
  // The indexing below needs both entries, so a wrong count ends the test.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"empty.xml", ""}));
  EXPECT_EQ(entries[1].first, "folder/large.bin");
  EXPECT_EQ(entries[1].second, large);
}

TEST(IsDocxName, TakesTheExtensionInAnyCase) {
  EXPECT_TRUE(IsDocxName("отчёт.docx"));
  EXPECT_TRUE(IsDocxName("Отчёт.DocX"));
  EXPECT_FALSE(IsDocxName("отчёт.doc"));
  // The dot is required: a bare "docx" is a name without an extension.
  EXPECT_FALSE(IsDocxName("docx"));
  EXPECT_FALSE(IsDocxName("a.docx.html"));
}

class WriteDocxFile : public testing::Test {
 protected:
  // Turns the outcome into a number: 0 when the write succeeds, otherwise the code carried by
  // EInOutError. Any other exception passes through and fails the test.
  int FailureCode(const std::string& target, const std::string& keep = {}) {
    try {
      WriteDocx({TypicalFields()}, target, keep);
    } catch (const EInOutError& e) {
      return e.ErrorCode;
    }
    return 0;
  }
  // The framework builds a new fixture for each test, so the folder listings show that test's
  // files alone.
  TempDir folder_;
};

TEST_F(WriteDocxFile, ReplacesAnExistingFileWhole) {
  const fs::path target = testing_support::PathOf(folder_.file("отчёт.docx"));
  // The old content is no zip, so reading seven parts back proves that it was replaced and not
  // added to.
  WriteBytes(target, std::string(100000, 'x'));
  WriteDocx({TypicalFields()}, testing_support::Utf8(target));
  EXPECT_EQ(ReadZip(ReadBytes(target)).size(), 7u);
  EXPECT_EQ(testing_support::NamesIn(folder_.path()), std::vector<std::string>{"отчёт.docx"})
      << "no temporary left";
}

TEST_F(WriteDocxFile, AMissingFolderIsAnInvalidFilenameAndNothingIsMade) {
  EXPECT_EQ(FailureCode(folder_.file("нет/отчёт.docx")), 3);
  // Neither the missing folder nor a temporary file may be left behind by the failed write.
  EXPECT_TRUE(testing_support::NamesIn(folder_.path()).empty());
}

TEST_F(WriteDocxFile, AReadOnlyTargetIsDeniedAndKeepsItsContent) {
  // A user such as root can write to read-only files, and the expected refusal would then never
  // come.
  if (testing_support::PermissionsIgnored(folder_.path()))
    GTEST_SKIP() << "permissions do not bind this user";
  const fs::path target = testing_support::PathOf(folder_.file("отчёт.docx"));
  WriteBytes(target, "older");
  testing_support::SetReadOnly(target, true);
  EXPECT_EQ(FailureCode(testing_support::Utf8(target)), 5);
  // Write access is given back before the fixture goes, because Windows does not delete a
  // read-only file.
  testing_support::SetReadOnly(target, false);
  EXPECT_EQ(ReadBytes(target), "older");
}

TEST_F(WriteDocxFile, TheFileToKeepIsRefusedAsAnOpenFileIsAndKeepsItsContent) {
  const fs::path work = testing_support::PathOf(folder_.file("temp.html"));
  WriteBytes(work, "<html>");
  // The same path is both target and file to keep, so the write must be refused before it touches
  // the content.
  EXPECT_EQ(FailureCode(testing_support::Utf8(work), testing_support::Utf8(work)), 32);
  EXPECT_EQ(ReadBytes(work), "<html>");
}

}  // namespace
