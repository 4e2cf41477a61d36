// zorbal-render's Word documents, the real program on each platform (under Wine the
// Windows build): the same parts as the library's data files, a group in one document,
// and a group with a record it cannot use left unwritten.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "docx/ZipParts.h"
#include "platform/rtl/Process.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::ReadBytes;
using testing_support::ReadZip;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

// The typical page (support/TypicalFields.h) as zorbal-render's input: one JSON object on
// one line. None of its texts holds a character that JSON escapes.
std::string TypicalJson() {
  const TTitlePageFields f = TypicalFields();
  const std::pair<const char*, const std::string&> texts[] = {
      {"Heading", f.Heading},
      {"Institution", f.Institution},
      {"Department", f.Department},
      {"WorkName", f.WorkName},
      {"Note", f.Note},
      {"PerformerRole", f.PerformerRole},
      {"Performer", f.Performer},
      {"GroupRole", f.GroupRole},
      {"Group", f.Group},
      {"CheckerRole", f.CheckerRole},
      {"Checker", f.Checker},
      {"City", f.City},
      {"Year", f.Year},
      {"Variant", f.Variant},
  };
  std::string json = "{";
  for (const auto& [name, text] : texts)
    json += "\"" + std::string(name) + "\": \"" + text + "\", ";
  return json + "\"VariantOn\": " + (f.VariantOn ? "true" : "false") + "}";
}
const std::string kTypical = TypicalJson();

class RenderDocx : public testing::Test {
 protected:
  // Runs zorbal-render with `arguments`; its exit code, and what it printed in `said`.
  int Render(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {ZORBAL_RENDER_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessOptions options;
    options.outputFile = folder_.file("said.txt");
    options.timeLimit = std::chrono::seconds(60);
    const ProcessResult result = RunProcess(argv, options);
    said = ReadBytes(At("said.txt"));
    fs::remove(At("said.txt"));
    return result.ending == ProcessResult::Ending::Exited ? result.code : -1;
  }
  // A file in the test's folder (its name UTF-8, as the program takes it).
  fs::path At(const char* name) const { return testing_support::PathOf(folder_.file(name)); }
  std::string DocumentPart(const fs::path& docx) {
    for (const auto& [name, content] : ReadZip(ReadBytes(docx)))
      if (name == "word/document.xml") return content;
    return {};
  }

  TempDir folder_;
  std::string said;
};

TEST_F(RenderDocx, OnePageIsTheLibrarysDocumentOnEitherPlatform) {
  WriteBytes(At("page.json"), kTypical);
  ASSERT_EQ(Render({folder_.file("page.json"), "-o", folder_.file("титул.DOCX")}), 0) << said;
  const auto entries = ReadZip(ReadBytes(At("титул.DOCX")));
  ASSERT_EQ(entries.size(), 7u);
  for (const auto& [name, content] : entries) {
    if (name == "docProps/core.xml") continue;  // the time of writing
    EXPECT_EQ(content, ReadBytes(fs::path(ZORBAL_DOCX_DATA) / "typical" / fs::path(name))) << name;
  }
  // --docx: the Word document whatever the name, to standard output too.
  ASSERT_EQ(Render({folder_.file("page.json"), "--docx", "-o", "-"}), 0);
  EXPECT_EQ(ReadZip(said).size(), 7u);
}

TEST_F(RenderDocx, ABatchIntoOneDocxNameIsOneDocumentWithAPageForEachRecord) {
  WriteBytes(At("group.json"), std::string("[") + kTypical + "," + kTypical + "," + kTypical + "]");
  ASSERT_EQ(Render({folder_.file("group.json"), "-o", folder_.file("группа.docx")}), 0) << said;
  const std::string body = DocumentPart(At("группа.docx"));
  std::size_t breaks = 0;
  for (std::size_t at = 0; (at = body.find("<w:pageBreakBefore/>", at)) != std::string::npos; ++at)
    ++breaks;
  EXPECT_EQ(breaks, 2u);
  EXPECT_EQ(NamesIn(folder_.path()), (std::vector<std::string>{"group.json", "группа.docx"}));
}

TEST_F(RenderDocx, AGroupWithARecordItCannotUseIsNotWrittenAndTheRecordIsNamed) {
  WriteBytes(At("group.jsonl"), kTypical + "\n{\"Performer\": [5]}\n");
  WriteBytes(At("группа.docx"), "older");
  EXPECT_EQ(Render({folder_.file("group.jsonl"), "-o", folder_.file("группа.docx")}), 2);
  EXPECT_NE(said.find("record 2"), std::string::npos) << said;
  EXPECT_EQ(ReadBytes(At("группа.docx")), "older");
}

}  // namespace
