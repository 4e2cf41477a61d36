// The Create command: the fields as they stand, written to "temp.html" in the current
// folder, then shown; a failed open leaves the file, the buttons and the browser alone.
// Each expected document is the title page's fixture with the lines a case changes
// written out here, so a field that the command takes from the wrong control fails
// whatever the title page writer does.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/TextFile.h"
#include "titlepage/TitlePageFixture.h"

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

// What the user puts into the window, by control: the text of each edit box (those
// not named are left empty), the item chosen in each role list (those not named keep
// their first item; -1 is none, as a stored index outside the items leaves it) and
// the variant switch.
struct Entries {
  std::map<std::string, std::string> texts;
  std::map<std::string, int> chosen;
  bool variantOn = true;
};

// Puts `entries` into the window the way the user would: typing, picking, ticking.
void Enter(const Entries& entries) {
  const auto text = [&entries](const std::string& name) {
    const auto at = entries.texts.find(name);
    return at == entries.texts.end() ? std::string() : at->second;
  };
  for (HeadlessControlPeer* control : HeadlessPeer(*Form1).Controls()) {
    const std::string name = control->Design().Name;
    switch (control->Design().Kind) {
      case ComponentKind::Edit:
        ASSERT_TRUE(control->Type(text(name))) << name;
        break;
      case ComponentKind::ComboBox: {
        const auto at = entries.chosen.find(name);
        const int index = at == entries.chosen.end() ? 0 : at->second;
        if (index < 0) {
          control->SetItemIndex(index);
        } else {
          ASSERT_TRUE(control->ChooseItem(index)) << name;
        }
        break;
      }
      default:
        break;
    }
  }
  if (Form1->CheckBox1->Checked() != entries.variantOn) {
    ASSERT_TRUE(HeadlessPeer(*Form1->CheckBox1).Click());
  }
}

// The lines, numbered from 1, in which a document differs from the one for empty
// fields with the switch off, as the browser shows them.
using Lines = std::map<int, std::string>;

// The document Create must write, as the browser shows it.
std::string Expected(const Lines& lines) {
  return testing_support::WithLines(Cp1251ToUtf8(testing_support::EmptyFieldsDocument()), lines);
}

// The working file as the browser shows it.
std::string Shown(const fs::path& file) { return Cp1251ToUtf8(ReadBytes(file)); }

Entries Typical() {
  Entries e;
  e.texts = {
      {"Edit10", "Министерство образования и науки"},
      {"Edit9", "Московский государственный университет"},
      {"Edit8", "Кафедра прикладной математики"},
      {"Edit7", "Отчёт по лабораторной работе № 3"},
      {"Edit6", "по курсу «Численные методы»"},
      {"Edit1", "Иванова А. Б."},
      {"Edit2", "ПМ-21"},
      {"Edit3", "Петров В. Г."},
      {"Edit4", "Москва"},
      {"Edit5", "2024"},
      {"Edit11", "12"},
  };
  // Выполнила:, Поток:, Проверил:
  e.chosen = {{"ComboBox7", 1}, {"ComboBox8", 1}, {"ComboBox10", 0}};
  e.variantOn = true;
  return e;
}

// Where the document shows each of Typical()'s values.
Lines TypicalLines() {
  return {
      {64, "Министерство образования и науки"},        // Edit10
      {67, "Московский государственный университет"},  // Edit9
      {70, "Кафедра прикладной математики"},           // Edit8
      {79, "Отчёт по лабораторной работе № 3"},        // Edit7
      {82, "по курсу «Численные методы»"},             // Edit6
      {83, "<p class=description>ВАРИАНТ&nbsp;12"},    // Edit11, the switch on
      {88, "Выполнила:"},                              // ComboBox7
      {89, "Иванова А. Б."},                           // Edit1
      {91, "Поток:"},                                  // ComboBox8
      {92, "ПМ-21"},                                   // Edit2
      {94, "Проверил:"},                               // ComboBox10
      {95, "Петров В. Г."},                            // Edit3
      {106, "Москва"},                                 // Edit4
      {109, "2024"},                                   // Edit5
  };
}

Lines Without(Lines lines, int number) {
  lines.erase(number);
  return lines;
}

struct CreateCase {
  const char* name;
  Entries entries;
  Lines expected;
};

std::vector<CreateCase> CreateCases() {
  std::vector<CreateCase> cases;
  Entries empty;
  empty.variantOn = false;
  cases.push_back(
      {"AllEmptyVariantOff", empty, {{88, "Выполнил:"}, {91, "Группа:"}, {94, "Проверил:"}}});
  cases.push_back({"Typical", Typical(), TypicalLines()});
  Entries noNote = Typical();
  noNote.texts.erase("Edit6");
  cases.push_back({"NoteEmpty", noNote, Without(TypicalLines(), 82)});
  Entries off = Typical();
  off.variantOn = false;
  off.texts["Edit11"] = "SECRET-VARIANT";
  cases.push_back({"VariantOffKeepsItsTextOut", off, Without(TypicalLines(), 83)});
  Entries odd = Typical();
  odd.chosen["ComboBox7"] = -1;  // no item chosen
  odd.texts["Edit5"] = "две тысячи";
  odd.texts["Edit4"] = "   ";
  // A character Windows-1251 lacks, and markup.
  odd.texts["Edit10"] = "Smile \xF0\x9F\x98\x80 & <b>";
  Lines oddLines = Without(TypicalLines(), 88);
  oddLines[64] = "Smile &#128512; & <b>";
  oddLines[106] = "   ";
  oddLines[109] = "две тысячи";
  cases.push_back({"NoRoleChosenAndFreeText", odd, oddLines});
  return cases;
}

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

class CreateTest : public Form1Window, public testing::WithParamInterface<CreateCase> {};

TEST_P(CreateTest, WritesTheDocumentEnablesTheButtonsAndShowsIt) {
  const Entries& entries = GetParam().entries;
  Enter(entries);
  ASSERT_TRUE(User(*Form1->Button3).Click());

  EXPECT_TRUE(platform.ErrorBoxes().empty());
  const std::string written = Shown(folder.path() / "temp.html");
  EXPECT_EQ(written, Expected(GetParam().expected));
  EXPECT_TRUE(Form1->Button4->Enabled());
  EXPECT_TRUE(Form1->Button5->Enabled());
  EXPECT_EQ(platform.ShellOpens(), std::vector<std::string>{"temp.html"});
  EXPECT_EQ(Form1->Edit11->Enabled(), entries.variantOn);
  const std::string variant = entries.texts.count("Edit11") ? entries.texts.at("Edit11") : "";
  EXPECT_EQ(Form1->Edit11->Text(), variant) << "Create writes no field";
  if (!entries.variantOn && !variant.empty()) {
    EXPECT_EQ(written.find(variant), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, CreateTest, testing::ValuesIn(CreateCases()),
                         [](const testing::TestParamInfo<CreateCase>& p) { return p.param.name; });

using Form1CreateTest = Form1Window;

// The switch found off with its field still enabled (the two out of step): Create
// disables the field and leaves its text out.
TEST_F(Form1CreateTest, SwitchFoundOffDisablesTheVariantField) {
  Enter(Typical());
  HeadlessPeer(*Form1->CheckBox1).SetChecked(false);  // as a widget changed behind our back
  ASSERT_TRUE(Form1->Edit11->Enabled());

  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_FALSE(Form1->Edit11->Enabled());
  EXPECT_EQ(Form1->Edit11->Text(), "12");
  EXPECT_EQ(Shown(folder.path() / "temp.html"), Expected(Without(TypicalLines(), 83)));
}

TEST_F(Form1CreateTest, SecondCreateRewritesTheFileWithTheCurrentValues) {
  Enter(Typical());
  ASSERT_TRUE(User(*Form1->Button3).Click());
  Entries shorter;
  shorter.texts = {{"Edit7", "Эссе"}};
  shorter.chosen = {{"ComboBox10", 1}};  // Проверила:
  Enter(shorter);
  ASSERT_TRUE(User(*Form1->Button3).Click());

  EXPECT_EQ(Shown(folder.path() / "temp.html"),
            Expected({{79, "Эссе"},
                      {83, "<p class=description>ВАРИАНТ&nbsp;"},
                      {88, "Выполнил:"},
                      {91, "Группа:"},
                      {94, "Проверила:"}}));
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
  ASSERT_TRUE(User(*Form1->Edit6).Type(""));
  ASSERT_TRUE(User(*Form1->Button3).Click());
  EXPECT_EQ(Shown(other.path() / "temp.html"), Expected(Without(TypicalLines(), 82)));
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
  if (PermissionsIgnored(folder.path()))
    GTEST_SKIP() << "running as root, which ignores the read-only bit";
  const fs::path work = folder.path() / "temp.html";
  WriteBytes(work, "old page\r\n");
  SetReadOnly(work, true);
  Enter(Typical());
  EXPECT_TRUE(User(*Form1->Button3).Click());

  ExpectFailedCreate(platform, "File access denied.");
  EXPECT_EQ(ReadBytes(work), "old page\r\n");
  EXPECT_EQ(Form1->Edit7->Text(), Typical().texts.at("Edit7")) << "the fields are untouched";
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
  EXPECT_EQ(Shown(work), Expected(TypicalLines()));
  EXPECT_TRUE(Form1->Button4->Enabled());
  EXPECT_EQ(platform.ShellOpens(), std::vector<std::string>{"temp.html"});
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldWorkingFileTest,
                         testing::Values(HolderCase{"Reading", false, "old page\r\n"},
                                         HolderCase{"Writing", true, "holder's line\r\n"}),
                         [](const testing::TestParamInfo<HolderCase>& p) { return p.param.name; });

}  // namespace
