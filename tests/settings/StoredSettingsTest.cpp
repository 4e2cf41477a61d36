// The settings key across runs of the program: what the load step fills in at start,
// what the store step leaves in the key at close, and what a value or a key that
// cannot be read or written does to both.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "settings/ProgramRun.h"
#include "support/RefusingRegistry.h"
#include "settings/SettingsFields.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testing_support {
namespace {

constexpr const char* kKey = "software\\Zorbal";

// What an emptied edit box leaves in the key: one NUL byte, so a size of 1. The literal "\0" would
// not do, since std::string stops at the first NUL of a C string and would hold no bytes.
const std::string kEmptyString(1, '\0');

// A text of its own for each field, with the spaces, quotes and backslashes that a
// careless store would trim or escape.
std::string SampleText(const StoredField& field) {
  // The name makes each text different, so a value that lands in the wrong box shows up as a
  // mismatch.
  return std::string("  ") + field.Name + " «Иванов» \"ФИТ\" C:\\путь  ";
}

// Fills the key as an earlier run would have left it: every text its sample, every list 1.
void PutStoredRun(TestRegistry& registry) {
  // Lists get 1 because a first start shows 0: a list that reads 1 later must have been loaded.
  for (const StoredField& field : FieldsInLoadOrder()) {
    if (field.IsList()) {
      registry.PutDword(kKey, field.Name, 1);
    } else {
      registry.PutString(kKey, field.Name, SampleText(field));
    }
  }
}

// The lists stand at their first item here, while a load that stops part way leaves the lists it
// did not reach at -1. So this check also tells a first start from a broken load.
void ExpectFirstStartWindow(const Session& s) {
  const TForm1& form = s.Form();
  for (const StoredField& field : FieldsInLoadOrder()) {
    SCOPED_TRACE(field.Control);
    if (field.IsList()) {
      EXPECT_EQ(ListOf(form, field).ItemIndex(), 0);
      EXPECT_EQ(ListOf(form, field).Text(), field.Items[0]);
    } else {
      EXPECT_EQ(EditOf(form, field).Text(), "");
    }
  }
  EXPECT_TRUE(form.CheckBox1->Checked());
  EXPECT_TRUE(form.Edit11->Enabled());
}

// The key and its values appear at different times: the start creates the key, and the first close
// writes the values. The checks inside the callback run between the two.
TEST(StoredSettings, FirstStartCreatesTheKeyEmptyAndTheFirstCloseWritesEveryValue) {
  TestRegistry registry;
  ASSERT_FALSE(registry.HasKey(kKey));

  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    EXPECT_TRUE(registry.HasKey(kKey));
    for (const StoredField& field : FieldsInLoadOrder()) {
      EXPECT_FALSE(registry.Get(kKey, field.Name))
          << field.Name << " is there before the first close";
    }
    ExpectFirstStartWindow(s);
    EXPECT_TRUE(s.Close());
  });

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.WindowClosed);
  EXPECT_TRUE(run.Errors.empty());
  for (const StoredField& field : FieldsInLoadOrder()) {
    SCOPED_TRACE(field.Name);
    // The type is compared along with the bytes: a list must come back as a dword and a text as a
    // string, even when both are at their defaults.
    const RegistryValue expected = field.IsList() ? RegistryValue{kRegDword, DwordData(0)}
                                                  : RegistryValue{kRegSz, kEmptyString};
    EXPECT_EQ(registry.Get(kKey, field.Name), expected);
  }
}

// Two runs share one registry and nothing else, so whatever the second window shows has gone
// through the key.
TEST(StoredSettings, WhatTheUserLeftComesBackAtTheNextStartUnchanged) {
  TestRegistry registry;
  RunProgram(registry.Api(), [](Session& s) {
    for (const StoredField& field : FieldsInLoadOrder()) {
      if (field.IsList()) {
        s.Choose(field.Control, 1);
      } else {
        s.Type(field.Control, SampleText(field));
      }
    }
    EXPECT_TRUE(s.Close());
  });
  // Looking at the key between the runs tells the two steps apart: a mismatch here belongs to the
  // store step, one in the second run to the load step.
  for (const StoredField& field : FieldsInLoadOrder()) {
    SCOPED_TRACE(field.Name);
    const RegistryValue expected = field.IsList()
                                       ? RegistryValue{kRegDword, DwordData(1)}
                                       : RegistryValue{kRegSz, StringData(SampleText(field))};
    EXPECT_EQ(registry.Get(kKey, field.Name), expected);
  }

  // "Main" and "Vuz" go in with a capital and come back through "main" and "vuz".
  const RunOutcome second = RunProgram(registry.Api(), [](Session& s) {
    for (const StoredField& field : FieldsInLoadOrder()) {
      SCOPED_TRACE(field.Control);
      if (field.IsList()) {
        EXPECT_EQ(ListOf(s.Form(), field).Text(), field.Items[1]);
      } else {
        EXPECT_EQ(EditOf(s.Form(), field).Text(), SampleText(field));
      }
    }
    EXPECT_TRUE(s.Close());
  });
  EXPECT_TRUE(second.Errors.empty());
}

// A list has two items, so 0 and 1 are the indexes it can show. Any other stored number reads as
// -1 and is stored again as -1, not as the number that was found.
struct StoredIndexCase {
  int Stored;
  int Shown;        // the item index the lists read after the start; -1 for none chosen
  int StoredAgain;  // what the next close leaves in the key
};

// GoogleTest finds this overload by the parameter's type and prints a failing case with it instead
// of dumping its bytes.
void PrintTo(const StoredIndexCase& c, std::ostream* out) { *out << "stored " << c.Stored; }

class StoredIndex : public testing::TestWithParam<StoredIndexCase> {};

// Traced for -5: the cast stores the dword 4294967291, the lists read -1 with an empty text, and
// the close writes 4294967295, which is -1 as a dword.
TEST_P(StoredIndex, ChoosesItsItemOrNoneAndIsStoredAgainAsTheListStands) {
  const StoredIndexCase& c = GetParam();
  TestRegistry registry;
  for (const StoredField& field : FieldsInLoadOrder()) {
    // The texts are left out of the key on purpose of the case: the run must still end without an
    // error box, since a missing text does not stop the load.
    if (field.IsList()) registry.PutDword(kKey, field.Name, static_cast<std::uint32_t>(c.Stored));
  }

  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    for (const StoredField& field : FieldsInLoadOrder()) {
      if (!field.IsList()) continue;
      SCOPED_TRACE(field.Control);
      const TComboBox& list = ListOf(s.Form(), field);
      EXPECT_EQ(list.ItemIndex(), c.Shown);
      // The test for a negative index comes first because -1 cast to std::size_t would be a huge
      // subscript.
      EXPECT_EQ(list.Text(), c.Shown < 0 ? "" : field.Items[static_cast<std::size_t>(c.Shown)]);
    }
    EXPECT_TRUE(s.Close());
  });

  EXPECT_TRUE(run.Errors.empty());
  for (const StoredField& field : FieldsInLoadOrder()) {
    if (!field.IsList()) continue;
    // The parentheses round the braced value are needed: without them the preprocessor would take
    // the comma inside the braces as the start of another macro argument.
    EXPECT_EQ(registry.Get(kKey, field.Name),
              (RegistryValue{kRegDword, DwordData(static_cast<std::uint32_t>(c.StoredAgain))}))
        << field.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Indexes, StoredIndex,
                         testing::Values(StoredIndexCase{0, 0, 0}, StoredIndexCase{1, 1, 1},
                                         StoredIndexCase{2, -1, -1}, StoredIndexCase{-1, -1, -1},
                                         StoredIndexCase{-5, -1, -1}),
                         [](const testing::TestParamInfo<StoredIndexCase>& p) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores. The minus sign is not allowed, and dropping it would
                           // give 1 and -1 the same name, so -1 becomes "Minus1".
                           return (p.param.Stored < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(p.param.Stored));
                         });

// The check box has no value of its own among the stored fields, so it starts checked whatever the
// last run left. The text of Edit11 is stored even while the box is off, so it is there again when
// the next start enables the edit.
TEST(StoredSettings, TheVariantIsStoredWhileItsBoxIsOffAndTheBoxIsOnAgainAtTheNextStart) {
  TestRegistry registry;
  RunProgram(registry.Api(), [](Session& s) {
    // The text goes in first, while Edit11 is still enabled; the click after it turns the edit
    // off.
    s.Type("Edit11", "Вариант 7");
    s.Click("CheckBox1");
    EXPECT_FALSE(s.Form().Edit11->Enabled());
    EXPECT_TRUE(s.Close());
  });
  EXPECT_EQ(registry.Get(kKey, "variant"), (RegistryValue{kRegSz, StringData("Вариант 7")}));

  RunProgram(registry.Api(), [](Session& s) {
    EXPECT_EQ(s.Form().Edit11->Text(), "Вариант 7");
    EXPECT_TRUE(s.Form().CheckBox1->Checked());
    EXPECT_TRUE(s.Form().Edit11->Enabled());
    s.Close();
  });
}

// A missing text is no error: the load goes on to the fields after it. This differs from a value
// of the wrong type, where the load stops. Each text field takes its turn as the missing one, over
// a fresh registry.
TEST(StoredSettings, AMissingTextEmptiesOnlyItsOwnField) {
  for (const StoredField& missing : FieldsInLoadOrder()) {
    if (missing.IsList()) continue;
    SCOPED_TRACE(missing.Name);
    TestRegistry registry;
    for (const StoredField& field : FieldsInLoadOrder()) {
      if (field.IsList()) {
        // Comparing addresses works because FieldsInLoadOrder returns a reference to one static
        // vector, so both loops walk the same elements. If it returned a copy, no two addresses
        // would match and no field would be left out.
        registry.PutDword(kKey, field.Name, 1);
      } else if (&field != &missing) {
        registry.PutString(kKey, field.Name, SampleText(field));
      }
    }
    const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
      for (const StoredField& field : FieldsInLoadOrder()) {
        if (field.IsList()) continue;
        EXPECT_EQ(EditOf(s.Form(), field).Text(), &field == &missing ? "" : SampleText(field))
            << field.Control;
      }
      s.Close();
    });
    EXPECT_TRUE(run.Errors.empty());
  }
}

// A test case's name: the letters and digits of its description.
std::string CaseName(const std::string& what) {
  // Test names may not hold spaces or hyphens, so "type-group" becomes "typegroup". Descriptions
  // within one suite must still differ once those are gone, as GoogleTest refuses duplicate names.
  std::string name;
  for (const char ch : what) {
    // The cast matters: isalnum is undefined for a negative char other than EOF, which a byte
    // above 127 can be.
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

// A value the load step cannot read.
struct UnreadableCase {
  const char* Name;  // as the store step writes it
  std::uint32_t Type;
  // Raw bytes of the value; they may hold NULs, so literals that contain them are built with an
  // explicit length.
  std::string Data;
  const char* Message;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.Message; }

class UnreadableValue : public testing::TestWithParam<UnreadableCase> {};

// The load stops at the value; the window opens with what came before it. The next close
// puts the unreadable value right, keeps the values the load never reached unless the user
// changed their field, and the start after that reads everything.
TEST_P(UnreadableValue, StopsTheLoadThereAndCostsNoStoredValueAfterIt) {
  const UnreadableCase& c = GetParam();
  TestRegistry registry;
  PutStoredRun(registry);
  // Replaces one value of a complete stored run, so the values on both sides of it are known to be
  // readable.
  registry.Put(kKey, c.Name, c.Type, c.Data);
  // Nothing is refused in this test; the wrapper is there for its count of open keys.
  RefusingRegistry counted(registry.Api());

  const auto& fields = FieldsInLoadOrder();
  // The position of the bad value in load order splits the fields into those read and those not.
  // For "student" it is 3: the three lists before it show 1, while its own box and the ten after
  // it stay empty.
  std::size_t failing = 0;
  while (failing < fields.size() && std::string(fields[failing].Name) != c.Name) ++failing;
  // Stops the test if a case names no field. The comparison minds case, so a case must use the
  // spelling of the field table.
  ASSERT_LT(failing, fields.size());
  const std::string changed = "Вариант, набранный после сбоя";

  const RunOutcome run = RunProgram(counted, [&](Session& s) {
    EXPECT_TRUE(s.Window().Shown());
    EXPECT_TRUE(s.Form().CheckBox1->Checked());
    EXPECT_TRUE(s.Form().Edit11->Enabled());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const StoredField& field = fields[i];
      SCOPED_TRACE(field.Control);
      // The bad value itself counts as not read. Lists from there on stand at -1, not at the 0 of
      // a first start.
      const bool read = i < failing;
      if (field.IsList()) {
        EXPECT_EQ(ListOf(s.Form(), field).ItemIndex(), read ? 1 : -1);
      } else {
        EXPECT_EQ(EditOf(s.Form(), field).Text(), read ? SampleText(field) : "");
      }
    }
    // Edit11 belongs to "variant", the last value in load order, so in every case here it is a
    // field the load did not reach. It stands for the one the user changed.
    s.Type("Edit11", changed);
    EXPECT_TRUE(s.Close());
  });

  // One box in the whole run: the load reports the value, and the close that follows adds nothing.
  EXPECT_EQ(run.Errors, std::vector<std::string>{c.Message});
  // Each key that was opened is closed again, also on the path where the load broke off.
  EXPECT_EQ(counted.KeysOpen(), 0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const StoredField& field = fields[i];
    SCOPED_TRACE(field.Name);
    // The expectation is built in layers. By default a value is as the earlier run left it; the
    // bad one takes what its control showed; the typed text comes last. With "type-group" bad,
    // that value becomes 0xFFFFFFFF, while "sex-prepod" keeps its 1 although its list also stood
    // at -1.
    RegistryValue expected = field.IsList() ? RegistryValue{kRegDword, DwordData(1)}
                                            : RegistryValue{kRegSz, StringData(SampleText(field))};
    if (i == failing) {
      expected = field.IsList() ? RegistryValue{kRegDword, DwordData(0xFFFFFFFFu)}
                                : RegistryValue{kRegSz, kEmptyString};
    }
    if (std::string(field.Name) == "variant") expected = RegistryValue{kRegSz, StringData(changed)};
    EXPECT_EQ(registry.Get(kKey, field.Name), expected);
  }

  // A repaired list now holds 0xFFFFFFFF, which reads as no item chosen and not as an error, so
  // this start has nothing to report.
  const RunOutcome next = RunProgram(registry.Api(), [](Session& s) { s.Close(); });
  EXPECT_TRUE(next.Errors.empty());
}

// The cases cover both kinds of control and both messages. "sex-prepod" holds eight bytes where a
// dword has four, and is reported as data that could not be had, not as a wrong type. The message
// for "Main" says 'main' because the load step uses that spelling.
INSTANTIATE_TEST_SUITE_P(
    Values, UnreadableValue,
    testing::Values(
        UnreadableCase{"student", kRegDword, DwordData(5), "Invalid data type for 'student'"},
        UnreadableCase{"type-group", kRegSz, StringData("1"), "Invalid data type for 'type-group'"},
        UnreadableCase{"sex-prepod", kRegBinary, std::string(8, '\1'),
                       "Failed to get data for 'sex-prepod'"},
        UnreadableCase{"year", kRegMultiSz, std::string("2024\0\0", 6),
                       "Invalid data type for 'year'"},
        UnreadableCase{"Main", kRegBinary, std::string("\x01\x02", 2),
                       "Invalid data type for 'main'"}),
    [](const testing::TestParamInfo<UnreadableCase>& p) { return CaseName(p.param.Name); });

// At start a refused key is passed over without a box. The refusal comes to light at the close,
// where it is reported as a failure to set 'Main', the thirteenth value in load order: the store
// step has an order of its own.
TEST(StoredSettings, AKeyThatCannotBeOpenedStartsLikeAFirstRunAndEndsAfterTheSecondRefusedClose) {
  TestRegistry registry;
  RefusingRegistry refusing(registry.Api());
  refusing.RefuseKey(kKey);

  const RunOutcome run = RunProgram(refusing, [&](Session& s) {
    ExpectFirstStartWindow(s);
    EXPECT_TRUE(s.Errors().empty());
    s.Type("Edit10", "Заголовок");
    EXPECT_FALSE(s.Close());
    // A failed ASSERT returns from the lambda, not from the test, so it guards the subscript on
    // the next line. It can stand here because the lambda returns void.
    ASSERT_EQ(s.Errors().size(), 1u);
    EXPECT_EQ(FirstLine(s.Errors()[0]), "Failed to set data for 'Main'");
    EXPECT_TRUE(s.Window().Shown());
    // The key still refuses: this time the box is shown and the program may end.
    EXPECT_TRUE(s.Close());
  });

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.WindowClosed);
  ASSERT_EQ(run.Errors.size(), 2u);
  // The two texts must be equal, because a repeat of the same failure is what lets the window go.
  EXPECT_EQ(run.Errors[1], run.Errors[0]);
  EXPECT_EQ(refusing.KeysOpen(), 0);
  // The inner registry is asked directly, so this shows that no refused call reached it.
  EXPECT_FALSE(registry.HasKey(kKey));
}

// Close attempts in a row and how the key answers each: a refused value name, or none.
struct CloseAttempt {
  const char* Refused;  // nullptr: the key takes every write
  bool Closes;
};

TEST(StoredSettings, OnlyTheSameFailureTwiceInARowLetsTheWindowCloseUnstored) {
  // In the second sequence "year" fails after "student", which is a new failure, so the window
  // stays; "year" failing again is a repeat, so it closes. In the first, one failure is followed
  // by a store that works, and the window closes with everything stored.
  const std::vector<std::vector<CloseAttempt>> sequences = {
      {{"Main", false}, {nullptr, true}},
      {{"student", false}, {"year", false}, {"year", true}},
      {{"Main", false}, {"Main", true}},
  };
  for (const auto& attempts : sequences) {
    SCOPED_TRACE(attempts.size());
    TestRegistry registry;
    PutStoredRun(registry);
    RefusingRegistry refusing(registry.Api());
    const RunOutcome run = RunProgram(refusing, [&](Session& s) {
      s.Type("Edit10", "Новый заголовок");
      s.Type("Edit5", "2031");
      for (const CloseAttempt& attempt : attempts) {
        // Refused names add up in a set, so the last attempt's name must go first. Otherwise the
        // second close of the second sequence would face both "student" and "year", and the
        // failure need not be the new one it is meant to be.
        refusing.AllowEverything();
        if (attempt.Refused) refusing.RefuseValue(attempt.Refused);
        EXPECT_EQ(s.Close(), attempt.Closes)
            << (attempt.Refused ? attempt.Refused : "nothing refused");
      }
    });
    EXPECT_TRUE(run.WindowClosed);
    EXPECT_EQ(refusing.KeysOpen(), 0);
    std::size_t failures = 0;
    // Each refused attempt shows a box, including the one after which the window closes, so the
    // sequences give 1, 3 and 2 boxes.
    for (const CloseAttempt& attempt : attempts) failures += attempt.Refused ? 1 : 0;
    EXPECT_EQ(run.Errors.size(), failures);
  }
}

TEST(StoredSettings, AWriteRefusedPartWayKeepsWhatWasWrittenAndLeavesTheRestAsItWas) {
  TestRegistry registry;
  PutStoredRun(registry);
  RefusingRegistry refusing(registry.Api());
  // "student" lies between the two texts typed below in the store step's order, so the first close
  // fails with one behind it and one still ahead.
  refusing.RefuseValue("student");

  const RunOutcome run = RunProgram(refusing, [&](Session& s) {
    s.Type("Edit10", "Новый заголовок");  // Main, written before student
    s.Type("Edit2", "ИВТ-21");            // group, after it
    EXPECT_FALSE(s.Close());
    EXPECT_TRUE(s.Window().Shown());
    // With the refusal lifted, the next close runs the store again and adds no second box.
    refusing.AllowEverything();
    EXPECT_TRUE(s.Close());
  });

  ASSERT_EQ(run.Errors.size(), 1u);
  // Just the first line is compared, as the registry behind the program may add its own detail
  // below it.
  EXPECT_EQ(FirstLine(run.Errors[0]), "Failed to set data for 'student'");
  EXPECT_EQ(registry.Get(kKey, "Main"), (RegistryValue{kRegSz, StringData("Новый заголовок")}));
  EXPECT_EQ(registry.Get(kKey, "group"), (RegistryValue{kRegSz, StringData("ИВТ-21")}));
}

#ifndef _WIN32
// The settings file's folder made read-only: the real failure of the settings file, not a fake.
TEST(StoredSettings, ASettingsFolderThatCannotBeWrittenFailsTheCloseAtMainTwiceThenLetsItEnd) {
  if (geteuid() == 0) GTEST_SKIP() << "runs as root, which writes into read-only folders";
  TestRegistry registry;
  PutStoredRun(registry);
  // This comes after PutStoredRun, which has to write into the same folder.
  SetReadOnly(registry.RegFileFolder(), true);

  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    // Index 12 is "Main" in load order. The start can still read it, since the folder refuses
    // writing and not reading.
    EXPECT_EQ(s.Form().Edit10->Text(), SampleText(FieldsInLoadOrder()[12]));
    s.Type("Edit10", "Новый заголовок");
    EXPECT_FALSE(s.Close());
    EXPECT_TRUE(s.Close());
  });
  // Write access comes back before the checks: a failed ASSERT leaves the test at once and would
  // skip this line if it stood below.
  SetReadOnly(registry.RegFileFolder(), false);

  ASSERT_EQ(run.Errors.size(), 2u);
  EXPECT_EQ(FirstLine(run.Errors[0]), "Failed to set data for 'Main'");
  // Neither close could write, so the key still has the text of the earlier run and not the new
  // title.
  EXPECT_EQ(registry.Get(kKey, "Main"),
            (RegistryValue{kRegSz, StringData(SampleText(FieldsInLoadOrder()[12]))}));
}

// The settings file made read-only by its owner: refused like a folder that cannot be
// written, and left as it is rather than replaced by a writable one.
TEST(StoredSettings, AReadOnlySettingsFileFailsTheCloseAtMainTwiceAndIsLeftAsItIs) {
  if (geteuid() == 0) GTEST_SKIP() << "runs as root, which ignores the read-only bit";
  TestRegistry registry;
  PutStoredRun(registry);
  const std::filesystem::path file = registry.RegFileFolder() / "registry.reg";
  SetReadOnly(file, true);
  // Taken after the permission change and before the run, as the state the two refused closes must
  // leave.
  const std::string before = ReadBytes(file);

  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    s.Type("Edit10", "Новый заголовок");
    EXPECT_FALSE(s.Close());
    EXPECT_TRUE(s.Close());
  });

  ASSERT_EQ(run.Errors.size(), 2u);
  // The box ends the reason with its full stop.
  EXPECT_EQ(run.Errors[0],
            "Failed to set data for 'Main'\n" + file.string() + ": Permission denied.");
  EXPECT_EQ(ReadBytes(file), before);
  // Masking with owner_write gives none just when that bit is still clear. Equal bytes alone would
  // not show that the file had been swapped for a writable one.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  SetReadOnly(file, false);
}

// A settings file that cannot be read, as a user or another program may leave it.
struct UnreadableFileCase {
  const char* What;
  std::string Bytes;
  int Line;  // the line the notice names; 0 where any line will do
};

void PrintTo(const UnreadableFileCase& c, std::ostream* out) { *out << c.What; }

// Writes each 16-bit unit as two bytes in the order asked for: 'W', 0x0057, becomes 57 00 in
// little-endian and 00 57 in big-endian. No byte-order mark is added, so a case that needs one
// puts it in front.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::vector<UnreadableFileCase> UnreadableFiles() {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string key = "[HKEY_CURRENT_USER\\software\\Zorbal]\r\n";
  const std::u16string utf16 =
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\Zorbal]\r\n"
      u"\"Main\"=\"Министерство\"\r\n";
  // The bracket stays open here; the case itself adds the closing one and the line end.
  std::string deep = "[HKEY_CURRENT_USER";
  for (int level = 0; level < 600; ++level) deep += "\\k";
  std::string garbage(4096, '\0');
  std::uint32_t seed = 20261222;
  // A fixed starting number gives the same bytes in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition, and the top byte is taken because the low bits of
  // such a generator repeat soonest.
  for (char& byte : garbage) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return {
      {"a string without its closing quote", header + key + "\"Main\"=\"abc\r\n", 4},
      {"UTF-16 without its byte-order mark", Utf16(utf16, false), 1},
      {"UTF-16 big-endian", "\xFE\xFF" + Utf16(utf16, true), 1},
      {"CR-only line ends",
       "Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\software\\Zorbal]\r\"Main\"="
       "\"x\"\r",
       1},
      {"a raw NUL", header + key + std::string("\"Main\"=\"a\0b\"\r\n", 13), 4},
      {"bad UTF-8", header + key + "\"Main\"=\"\xC3\x28\"\r\n", 4},
      {"nine digits of a dword", header + key + "\"sex-student\"=dword:000000001\r\n", 4},
      {"a key 600 levels deep", header + deep + "]\r\n", 3},
      {"4 KB of garbage", garbage, 0},
  };
}

class UnreadableFile : public testing::TestWithParam<UnreadableFileCase> {};

// The user is told once, at start; the file is kept, byte for byte, under a name of its
// own beside it; the window starts empty, and what the user types is stored at the close.
TEST_P(UnreadableFile, IsKeptAsideWithOneNoticeAndTheSessionIsStored) {
  const UnreadableFileCase& c = GetParam();
  TestRegistry registry;
  const std::filesystem::path folder = registry.RegFileFolder();
  const std::string file = (folder / "registry.reg").string();
  // No stored run is put in first, so the folder is made here for WriteBytes to have somewhere to
  // write.
  std::filesystem::create_directories(folder);
  WriteBytes(file, c.Bytes);

  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    ExpectFirstStartWindow(s);
    // The notice is there before the user does anything, so it comes from the start and not from
    // the close.
    ASSERT_EQ(s.Errors().size(), 1u);
    s.Type("Edit10", "Заголовок после сбоя");
    s.Type("Edit1", "Иванов");
    s.Choose("ComboBox8", 1);
    EXPECT_TRUE(s.Close());
  });

  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 can match at the very beginning only, which makes this a test for a
    // prefix. The rest of the name is left open.
    if (entry.path().filename().string().rfind("registry.reg.unreadable-", 0) == 0) {
      kept.push_back(entry.path());
    }
  }
  // Must hold before kept[0] is read. Two entries would mean the file had been set aside twice in
  // one run.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), c.Bytes);

  ASSERT_EQ(run.Errors.size(), 1u);
  const std::string& notice = run.Errors[0];
  EXPECT_EQ(FirstLine(notice), "The settings file could not be read; it has been kept as " +
                                   kept[0].string() + ", and the settings start afresh.");
  const std::string where =
      c.Line > 0 ? file + ", line " + std::to_string(c.Line) + ": " : file + ", line ";
  // The line break found must be the one that ends the first line, so the detail starts right on
  // the second. If it is missing, npos fails the comparison too.
  EXPECT_EQ(notice.find("\n" + where), FirstLine(notice).size()) << notice;

  EXPECT_EQ(registry.Get(kKey, "Main"),
            (RegistryValue{kRegSz, StringData("Заголовок после сбоя")}));
  EXPECT_EQ(registry.Get(kKey, "student"), (RegistryValue{kRegSz, StringData("Иванов")}));
  EXPECT_EQ(registry.Get(kKey, "type-group"), (RegistryValue{kRegDword, DwordData(1)}));

  // The next start reads it all back, with nothing more to tell.
  const RunOutcome next = RunProgram(registry.Api(), [](Session& s) {
    EXPECT_EQ(s.Form().Edit10->Text(), "Заголовок после сбоя");
    s.Close();
  });
  EXPECT_TRUE(next.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFile, testing::ValuesIn(UnreadableFiles()),
                         [](const testing::TestParamInfo<UnreadableFileCase>& p) {
                           return CaseName(p.param.What);
                         });

// Spoilt while the window is open: the close still stores what the window holds, says
// once what became of the file, and then lets the window go: one close is enough.
TEST(StoredSettings, AFileSpoiltDuringTheSessionIsKeptAsideAndTheCloseStillStoresAndEnds) {
  TestRegistry registry;
  PutStoredRun(registry);
  const std::string file = (registry.RegFileFolder() / "registry.reg").string();
  const RunOutcome run = RunProgram(registry.Api(), [&](Session& s) {
    // The start has already loaded every value, so the window holds a full set when the file is
    // overwritten.
    WriteBytes(file, "spoilt");
    s.Type("Edit10", "Заголовок");
    // Unlike a refused write, this does not hold the window open: the bad file is moved aside and
    // the store goes through at the first close.
    EXPECT_TRUE(s.Close());
    ASSERT_EQ(s.Errors().size(), 1u);
    EXPECT_EQ(s.Errors()[0].rfind("The settings file could not be read; it has been kept as ", 0),
              0u);
  });
  EXPECT_TRUE(run.WindowClosed);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors.size(), 1u);
  EXPECT_EQ(registry.Get(kKey, "Main"), (RegistryValue{kRegSz, StringData("Заголовок")}));
  // "Vuz" was not touched by the user. It is back because the close writes what the window holds,
  // not just what was typed.
  EXPECT_EQ(registry.Get(kKey, "Vuz"),
            (RegistryValue{kRegSz, StringData(SampleText(FieldsInLoadOrder()[11]))}));
}

TEST(StoredSettings, AMissingFileIsAFirstStartWithNothingToTell) {
  TestRegistry registry;
  const RunOutcome run = RunProgram(registry.Api(), [](Session& s) {
    ExpectFirstStartWindow(s);
    EXPECT_TRUE(s.Close());
  });
  EXPECT_TRUE(run.Errors.empty());
  // Runs after the close has stored its values: directory_iterator throws when the folder does not
  // exist.
  for (const auto& entry : std::filesystem::directory_iterator(registry.RegFileFolder())) {
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
  }
}
#endif

}  // namespace
}  // namespace testing_support
