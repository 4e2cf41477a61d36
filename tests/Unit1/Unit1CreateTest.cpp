// The Create command: the fields as they stand, written to "temp.html" in the current
// folder exactly as the title page writer makes them, then shown; a failed open leaves
// the file, the buttons and the browser alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/TextFile.h"
#include "titlepage/TitlePage.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "support/FifoWatchdog.h"
#endif

namespace fs = std::filesystem;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::SetReadOnly;
using testing_support::WriteBytes;

namespace {

struct EditField {
  TEdit* TForm1::*edit;
  std::string TTitlePageFields::*field;
};
const EditField kEditFields[] = {
    {&TForm1::Edit10, &TTitlePageFields::Heading},   {&TForm1::Edit9, &TTitlePageFields::Institution},
    {&TForm1::Edit8, &TTitlePageFields::Department}, {&TForm1::Edit7, &TTitlePageFields::WorkName},
    {&TForm1::Edit6, &TTitlePageFields::Note},       {&TForm1::Edit1, &TTitlePageFields::Performer},
    {&TForm1::Edit2, &TTitlePageFields::Group},      {&TForm1::Edit3, &TTitlePageFields::Checker},
    {&TForm1::Edit4, &TTitlePageFields::City},       {&TForm1::Edit5, &TTitlePageFields::Year},
    {&TForm1::Edit11, &TTitlePageFields::Variant},
};

struct RoleField {
  TComboBox* TForm1::*list;
  std::string TTitlePageFields::*field;
};
const RoleField kRoleFields[] = {
    {&TForm1::ComboBox7, &TTitlePageFields::PerformerRole},
    {&TForm1::ComboBox8, &TTitlePageFields::GroupRole},
    {&TForm1::ComboBox10, &TTitlePageFields::CheckerRole},
};

// Puts `fields` into the window the way the user would: typing, picking, ticking.
void Enter(const TTitlePageFields& fields) {
  const auto user = [](const TControl& control) -> HeadlessControlPeer& { return HeadlessPeer(control); };
  for (const EditField& f : kEditFields) ASSERT_TRUE(user(*(Form1->*f.edit)).Type(fields.*f.field));
  for (const RoleField& f : kRoleFields) {
    TComboBox& list = *(Form1->*f.list);
    const auto& items = list.Items();
    const auto at = std::find(items.begin(), items.end(), fields.*f.field);
    if (at == items.end()) {
      list.SetItemIndex(-1);  // what a stored index outside the items leaves
    } else {
      ASSERT_TRUE(user(list).ChooseItem(static_cast<int>(at - items.begin())));
    }
  }
  if (Form1->CheckBox1->Checked() != fields.VariantOn) {
    ASSERT_TRUE(user(*Form1->CheckBox1).Click());
  }
}

// The document the title page writer makes for what the window holds; with the switch
// off the variant text plays no part.
std::string Document(TTitlePageFields fields) {
  if (!fields.VariantOn) fields.Variant.clear();
  StringTextOutput out;
  WriteTitlePage(fields, out);
  return out.Take();
}

TTitlePageFields Typical() {
  TTitlePageFields f;
  f.Heading = "Министерство образования и науки";
  f.Institution = "Московский государственный университет";
  f.Department = "Кафедра прикладной математики";
  f.WorkName = "Отчёт по лабораторной работе № 3";
  f.Note = "по курсу «Численные методы»";
  f.PerformerRole = "Выполнила:";
  f.Performer = "Иванова А. Б.";
  f.GroupRole = "Поток:";
  f.Group = "ПМ-21";
  f.CheckerRole = "Проверил:";
  f.Checker = "Петров В. Г.";
  f.City = "Москва";
  f.Year = "2024";
  f.VariantOn = true;
  f.Variant = "12";
  return f;
}

struct CreateCase {
  const char* name;
  TTitlePageFields fields;
};

std::vector<CreateCase> CreateCases() {
  std::vector<CreateCase> cases;
  TTitlePageFields empty;
  empty.PerformerRole = "Выполнил:";
  empty.GroupRole = "Группа:";
  empty.CheckerRole = "Проверил:";
  cases.push_back({"AllEmptyVariantOff", empty});
  cases.push_back({"Typical", Typical()});
  TTitlePageFields noNote = Typical();
  noNote.Note.clear();
  cases.push_back({"NoteEmpty", noNote});
  TTitlePageFields off = Typical();
  off.VariantOn = false;
  off.Variant = "SECRET-VARIANT";
  cases.push_back({"VariantOffKeepsItsTextOut", off});
  TTitlePageFields odd = Typical();
  odd.PerformerRole.clear();  // no item chosen
  odd.Year = "две тысячи";
  odd.City = "   ";
  odd.Heading = "Smile \xF0\x9F\x98\x80 & <b>";  // a character Windows-1251 lacks, and markup
  cases.push_back({"NoRoleChosenAndFreeText", odd});
  return cases;
}

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

class CreateTest : public Form1Window, public testing::WithParamInterface<CreateCase> {};

TEST_P(CreateTest, WritesTheDocumentEnablesTheButtonsAndShowsIt) {
  const TTitlePageFields& fields = GetParam().fields;
  Enter(fields);
  ASSERT_TRUE(User(*Form1->Button3).Click());

  EXPECT_TRUE(platform.ErrorBoxes().empty());
  const std::string written = ReadBytes(folder.path() / "temp.html");
  EXPECT_EQ(written, Document(fields));
  EXPECT_TRUE(Form1->Button4->Enabled());
  EXPECT_TRUE(Form1->Button5->Enabled());
  EXPECT_EQ(platform.ShellOpens(), std::vector<std::string>{"temp.html"});
  EXPECT_EQ(Form1->Edit11->Enabled(), fields.VariantOn);
  EXPECT_EQ(Form1->Edit11->Text(), fields.Variant) << "Create writes no field";
  if (!fields.VariantOn && !fields.Variant.empty()) {
    EXPECT_EQ(written.find(fields.Variant), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, CreateTest, testing::ValuesIn(CreateCases()),
                         [](const testing::TestParamInfo<CreateCase>& p) { return p.param.name; });

using Form1CreateTest = Form1Window;

// The switch found off with its field still enabled (the two out of step): Create
// disables the field and leaves its text out.
TEST_F(Form1CreateTest, SwitchFoundOffDisablesTheVariantField) {
  TTitlePageFields fields = Typical();
  Enter(fields);
  HeadlessPeer(*Form1->CheckBox1).SetChecked(false);  // as a widget changed behind our back
  ASSERT_TRUE(Form1->Edit11->Enabled());

  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_FALSE(Form1->Edit11->Enabled());
  EXPECT_EQ(Form1->Edit11->Text(), "12");
  fields.VariantOn = false;
  EXPECT_EQ(ReadBytes(folder.path() / "temp.html"), Document(fields));
}

TEST_F(Form1CreateTest, SecondCreateRewritesTheFileWithTheCurrentValues) {
  Enter(Typical());
  ASSERT_TRUE(User(*Form1->Button3).Click());
  TTitlePageFields shorter;
  shorter.PerformerRole = "Выполнил:";
  shorter.GroupRole = "Группа:";
  shorter.CheckerRole = "Проверила:";
  shorter.WorkName = "Эссе";
  shorter.VariantOn = true;
  Enter(shorter);
  ASSERT_TRUE(User(*Form1->Button3).Click());

  EXPECT_EQ(ReadBytes(folder.path() / "temp.html"), Document(shorter));
  EXPECT_EQ(platform.ShellOpens(), (std::vector<std::string>{"temp.html", "temp.html"}));
  EXPECT_TRUE(Form1->Button4->Enabled());
  EXPECT_TRUE(platform.ErrorBoxes().empty());
}

TEST_F(Form1CreateTest, WritesIntoTheCurrentFolderOfTheMoment) {
  Enter(Typical());
  ASSERT_TRUE(User(*Form1->Button3).Click());
  const std::string first = ReadBytes(folder.path() / "temp.html");

  testing_support::TempDir other;
  testing_support::CurrentDirectory there(other.path());
  ASSERT_TRUE(User(*Form1->Edit7).Type("Другая работа"));
  ASSERT_TRUE(User(*Form1->Button3).Click());
  TTitlePageFields changed = Typical();
  changed.WorkName = "Другая работа";
  EXPECT_EQ(ReadBytes(other.path() / "temp.html"), Document(changed));
  EXPECT_EQ(ReadBytes(folder.path() / "temp.html"), first);
}

// A failed open: the message, and nothing else touched.
void ExpectFailedCreate(const HeadlessPlatform& platform, const std::string& shown) {
  ASSERT_EQ(platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(platform.ErrorBoxes()[0].Caption, "Zorbal v. 1.3.");
  EXPECT_EQ(platform.ErrorBoxes()[0].Text, shown);
  EXPECT_FALSE(Form1->Button4->Enabled());
  EXPECT_FALSE(Form1->Button5->Enabled());
  EXPECT_TRUE(platform.ShellOpens().empty());
}

TEST_F(Form1CreateTest, ReadOnlyWorkingFileIsDenied) {
  if (PermissionsIgnored(folder.path())) GTEST_SKIP() << "running as root, which ignores the read-only bit";
  const fs::path work = folder.path() / "temp.html";
  WriteBytes(work, "old page\r\n");
  SetReadOnly(work, true);
  Enter(Typical());
  EXPECT_TRUE(User(*Form1->Button3).Click());

  ExpectFailedCreate(platform, "File access denied.");
  EXPECT_EQ(ReadBytes(work), "old page\r\n");
  EXPECT_EQ(Form1->Edit7->Text(), Typical().WorkName) << "the fields are untouched";
  SetReadOnly(work, false);
}

#ifndef _WIN32
// "temp.html" is a FIFO that nobody reads: Create says so at once and the window goes on.
TEST_F(Form1CreateTest, AWorkingFileThatIsAFifoIsRefusedWithoutWaiting) {
  const fs::path work = folder.path() / "temp.html";
  ASSERT_EQ(::mkfifo(work.c_str(), 0600), 0);
  testing_support::FifoWatchdog watchdog(work);
  Enter(Typical());
  EXPECT_TRUE(User(*Form1->Button3).Click());

  EXPECT_FALSE(watchdog.Fired()) << "Create waited for a reader";
  ExpectFailedCreate(platform, "I/O error 1920.");
  struct stat info {};
  ASSERT_EQ(::stat(work.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
#endif

struct HolderCase {
  const char* name;
  bool holderWrites;
  const char* onDiskAfterHolderCloses;
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

class HeldWorkingFileTest : public Form1Window, public testing::WithParamInterface<HolderCase> {};

// Another program has "temp.html" open, sharing reading only: the open fails with 32,
// our document is not written, and once the file is free Create works again.
TEST_P(HeldWorkingFileTest, IsASharingViolationUntilReleased) {
  const fs::path work = folder.path() / "temp.html";
  WriteBytes(work, "old page\r\n");
  TextFile holder;
  if (GetParam().holderWrites) {
    holder.Rewrite("temp.html");
    holder.WriteLn("holder's line");
  } else {
    holder.Reset("temp.html");
  }
  Enter(Typical());
  EXPECT_TRUE(User(*Form1->Button3).Click());
  ExpectFailedCreate(platform, "I/O error 32.");
  holder.CloseFile();
  EXPECT_EQ(ReadBytes(work), GetParam().onDiskAfterHolderCloses);

  EXPECT_TRUE(User(*Form1->Button3).Click());
  EXPECT_EQ(platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(ReadBytes(work), Document(Typical()));
  EXPECT_TRUE(Form1->Button4->Enabled());
  EXPECT_EQ(platform.ShellOpens(), std::vector<std::string>{"temp.html"});
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldWorkingFileTest,
                         testing::Values(HolderCase{"Reading", false, "old page\r\n"},
                                         HolderCase{"Writing", true, "holder's line\r\n"}),
                         [](const testing::TestParamInfo<HolderCase>& p) { return p.param.name; });

}  // namespace
