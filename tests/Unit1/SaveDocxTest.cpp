// The Save command's third file type: the Word document of the fields that the last
// Create wrote into the working file, and its failures in the error box.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "docx/ZipParts.h"
#include "support/TypicalFields.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadZip;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

constexpr int kHtmlType = 1;
constexpr int kDocxType = 3;

class SaveDocx : public Form1Window {
 protected:
  fs::path Work() const { return testing_support::PathOf(folder.file("temp.html")); }

  // The typical page (support/TypicalFields.h), typed and picked as the user would.
  void EnterTypicalFields() {
    const TTitlePageFields typical = testing_support::TypicalFields();
    const std::pair<TEdit*, const std::string&> texts[] = {
        {Form1->Edit10, typical.Heading},   {Form1->Edit9, typical.Institution},
        {Form1->Edit8, typical.Department}, {Form1->Edit7, typical.WorkName},
        {Form1->Edit6, typical.Note},       {Form1->Edit1, typical.Performer},
        {Form1->Edit2, typical.Group},      {Form1->Edit3, typical.Checker},
        {Form1->Edit4, typical.City},       {Form1->Edit5, typical.Year},
        {Form1->Edit11, typical.Variant},
    };
    for (const auto& [edit, text] : texts) ASSERT_TRUE(User(*edit).Type(text));
    const std::pair<TComboBox*, const std::string&> roles[] = {
        {Form1->ComboBox7, typical.PerformerRole},
        {Form1->ComboBox8, typical.GroupRole},
        {Form1->ComboBox10, typical.CheckerRole},
    };
    for (const auto& [list, role] : roles) {
      const std::vector<std::string>& items = list->Items();
      const auto item = std::find(items.begin(), items.end(), role);
      ASSERT_NE(item, items.end()) << role;
      ASSERT_TRUE(User(*list).ChooseItem(static_cast<int>(item - items.begin())));
    }
    ASSERT_EQ(Form1->CheckBox1->Checked(), typical.VariantOn);
  }
  void CreateThenSave(const fs::path& target, int fileType) {
    ASSERT_TRUE(User(*Form1->Button3).Click());
    Save(target, fileType);
  }
  void Save(const fs::path& target, int fileType) {
    platform.AnswerNextSaveDialog(Utf8(target), fileType);
    ASSERT_TRUE(User(*Form1->Button4).Click());
  }
};

// The same parts as the library writes for these fields on either platform (the data
// files of tests/docx), all but the time of writing.
TEST_F(SaveDocx, TheWordTypeWritesThePageOfTheLastCreateAsTheLibraryDoesOnEitherPlatform) {
  EnterTypicalFields();
  ASSERT_TRUE(User(*Form1->Button3).Click());
  const std::string document = ReadBytes(Work());
  // Edited after the Create: the Word document is still the page the working file holds.
  ASSERT_TRUE(User(*Form1->Edit7).Type("Изменено после"));
  const fs::path target = testing_support::PathOf(folder.file("отчёт.docx"));
  Save(target, kDocxType);

  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  const fs::path data = ZORBAL_DOCX_DATA;
  const auto entries = ReadZip(ReadBytes(target));
  ASSERT_EQ(entries.size(), 7u);
  for (const auto& [name, content] : entries) {
    if (name == "docProps/core.xml") {
      EXPECT_NE(content.find("<dc:title>Отчёт по лабораторной работе №3</dc:title>"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(content, ReadBytes(data / "typical" / fs::path(name))) << name;
  }
  EXPECT_EQ(ReadBytes(Work()), document) << "the working file is never changed";
  ASSERT_EQ(platform.SaveDialogRequests().size(), 1u);
  EXPECT_EQ(platform.SaveDialogRequests()[0].FilterIndex, kHtmlType) << "HTML stays the default";
}

TEST_F(SaveDocx, ANameEndingInDocxAsksForTheWordDocumentWhateverTheType) {
  const fs::path target = testing_support::PathOf(folder.file("Отчёт.DOCX"));
  CreateThenSave(target, kHtmlType);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadBytes(target).rfind("PK\x03\x04", 0), 0u);
  EXPECT_EQ(ReadZip(ReadBytes(target)).size(), 7u);
}

TEST_F(SaveDocx, AReadOnlyTargetIsDeniedAndKeepsItsContent) {
  if (testing_support::PermissionsIgnored(folder.path()))
    GTEST_SKIP() << "permissions do not bind this user";
  const fs::path target = testing_support::PathOf(folder.file("отчёт.docx"));
  WriteBytes(target, "an older document");
  testing_support::SetReadOnly(target, true);
  CreateThenSave(target, kDocxType);
  testing_support::SetReadOnly(target, false);
  EXPECT_EQ(Errors(), std::vector<std::string>{"File access denied."});
  EXPECT_EQ(ReadBytes(target), "an older document");
}

TEST_F(SaveDocx, AFolderThatHasGoneIsAnInvalidFilename) {
  CreateThenSave(testing_support::PathOf(folder.file("нет/отчёт.docx")), kDocxType);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid filename."});
}

// As with the HTML save, the working file itself is refused and keeps its content.
TEST_F(SaveDocx, TheWorkingFileItselfAsTheTargetIsRefusedAsTheHtmlSaveRefusesIt) {
  ASSERT_TRUE(User(*Form1->Button3).Click());
  const std::string document = ReadBytes(Work());
  Save(Work(), kDocxType);
  EXPECT_EQ(Errors(), std::vector<std::string>{"I/O error 32."});
  EXPECT_EQ(ReadBytes(Work()), document);
}

}  // namespace
