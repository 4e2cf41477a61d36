// Settings files far larger than the program's own key: what they hold loads, and a
// close stores the program's values beside it and keeps everything else as it was, in
// order. Each file as earlier versions wrote it (UTF-8) and as the program writes it now.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/CaseName.h"
#include "platform/registry/RegistryApi.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/registry/regfile/RegFileText.h"
#include "platform/rtl/Utf16.h"
#include "support/TempDir.h"

using namespace std::string_literals;
using registry_tests::AsWritten;
using registry_tests::WrittenText;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Builds big registry texts in memory and runs them through both the parser and the registry API.
// A table pairs a generator for the text with probes, the lookups whose answers are known from how
// the text was generated. For both encodings the test loads the file, probes it, writes the
// program's own key through TRegistry, then parses the stored bytes and compares them with a tree
// put together by hand. A second API object on the same file repeats the probes, so the answers
// must come from what was stored. The generators add sections and lines after this header, which
// the test puts in front once.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n";

// One value the file must give back: a string, or nothing when it is not there.
struct Probe {
  std::string key;  // below HKEY_CURRENT_USER
  std::string name;
  std::optional<std::string> text;
  // When this is false, text has to stay empty: ValueExists is still asked after the failed open
  // and must say no.
  bool keyThere = true;
};

struct LargeFile {
  const char* what;
  // A function rather than a string, so the large text is built only when its case runs.
  std::function<std::string()> body;  // the file after its header, in UTF-8
  std::vector<Probe> probes;
};
// GoogleTest finds this by its name and argument type and prints the case through it, instead of
// dumping the struct's bytes.
void PrintTo(const LargeFile& c, std::ostream* out) { *out << c.what; }

// The key goes in as it is, with single backslashes between its parts; escaping applies only to
// quoted text.
std::string Section(const std::string& key) { return "\r\n[HKEY_CURRENT_USER\\" + key + "]\r\n"; }
// Only the data is escaped, a backslash or quote getting a backslash before it. The name is
// written raw, so callers must pass names without either character.
std::string Line(const std::string& name, const std::string& text) {
  std::string line = "\"" + name + "\"=\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') line += '\\';
    line += c;
  }
  return line + "\"\r\n";
}
std::string Cyrillic(int n) { return "Программа №" + std::to_string(n); }
// Spreads the keys over 97 parents, so one parent gets many children that are not neighbours in
// the file. For 3532 the remainder is 40, giving Vendor 40\App 3532, which a probe below asks for
// in other letter case.
std::string AppKey(int n) {
  return "Software\\Vendor " + std::to_string(n % 97) + "\\App " + std::to_string(n);
}

// A name of `length` characters: Cyrillic letters, with `n` at the end to tell it apart.
std::string LongName(std::size_t length, int n) {
  const std::string tail = std::to_string(n);
  std::string name;
  // Counts characters, not bytes: each Ж takes two bytes in UTF-8, so LongName(255, 0) is 254
  // letters and a digit, 509 bytes. The digits are ASCII, so the tail's size is also its length in
  // characters.
  for (std::size_t i = tail.size(); i < length; ++i) name += "Ж";
  return name + tail;
}

std::vector<LargeFile> LargeFiles() {
  return {
      {"7000 keys",
       [] {
         std::string body;
         for (int i = 0; i < 7000; ++i) {
           body += Section(AppKey(i));
           body += Line("Путь", Cyrillic(i));
         }
         return body;
       },
       {{AppKey(0), "путь", Cyrillic(0)},
        {"software\\VENDOR 40\\app 3532", "ПУТЬ", Cyrillic(3532)},
        {AppKey(6999), "Путь", Cyrillic(6999)},
        {AppKey(6999), "Путь 2", std::nullopt}}},
      {"5000 values in one key",
       [] {
         std::string body = Section("Software\\Many");
         // The numbers stop at 4999, so the probe for value 5000 asks just past the end.
         for (int i = 0; i < 5000; ++i) body += Line("value " + std::to_string(i), Cyrillic(i));
         return body;
       },
       {{"Software\\Many", "value 0", Cyrillic(0)},
        {"Software\\Many", "VALUE 2500", Cyrillic(2500)},
        {"Software\\Many", "value 4999", Cyrillic(4999)},
        {"Software\\Many", "value 5000", std::nullopt}}},
      {"long names and long data",
       [] {
         std::string body;
         for (int i = 0; i < 50; ++i) {
           // 255 characters: the longest key name a registry takes.
           body += Section("Software\\" + LongName(255, i));
           body += Line(LongName(2000, i), std::string(4000, 'x') + Cyrillic(i));
         }
         return body;
       },
       {{"Software\\" + LongName(255, 0), LongName(2000, 0), std::string(4000, 'x') + Cyrillic(0)},
        {"Software\\" + LongName(255, 49), LongName(2000, 49),
         std::string(4000, 'x') + Cyrillic(49)},
        {"Software\\" + LongName(255, 49), LongName(2000, 48), std::nullopt}}},
      {"names that fold alike",
       [] {
         std::string body;
         // The same key and values again and again, spelt in every case; the last data wins.
         const char* const keys[] = {"Software\\Ёлка", "SOFTWARE\\ЁЛКА", "software\\ёлка"};
         const char* const values[] = {"Été", "ÉTÉ", "été"};
         // Rounds 0 to 999 all land in one key. Round 999 has remainder 0 by 3 and writes the last
         // "раз 999"; the last round with remainder 6 by 7 is 993, hence the data expected in
         // Main6. The probe for "Ete" shows that case folds but accents do not.
         for (int round = 0; round < 1000; ++round) {
           body += Section(keys[round % 3]);
           body += Line(values[round % 3], "раз " + std::to_string(round));
           body += Line("Main" + std::to_string(round % 7), Cyrillic(round));
         }
         return body;
       },
       {{"SOFTWARE\\ёЛКА", "éTé", "раз 999"s},
        {"software\\Ёлка", "MAIN6", Cyrillic(993)},
        {"software\\ЁЛКА", "Ete", std::nullopt}}},
      {"deletions among many",
       [] {
         std::string body = Section("Software\\Kept");
         for (int i = 0; i < 900; ++i) body += Line("v" + std::to_string(i), Cyrillic(i));
         // Removes 0, 3, 6 and so on up to 897, spelt with a capital V although the values were
         // written with a small one. So v897 must be gone while its neighbours 898 and 899 stay.
         for (int i = 0; i < 900; i += 3) body += "\"V" + std::to_string(i) + "\"=-\r\n";
         for (int i = 0; i < 200; ++i) body += Section("Software\\Gone\\" + std::to_string(i));
         // Deletes the even-numbered keys, so 198 is gone and 199 remains.
         for (int i = 0; i < 200; i += 2) {
           body += "\r\n[-HKEY_CURRENT_USER\\Software\\Gone\\" + std::to_string(i) + "]\r\n";
         }
         // Opens a key that already exists a second time; the value has to join it.
         body += Section("Software\\Gone\\199") + Line("last", "есть");
         return body;
       },
       {{"Software\\Kept", "v0", std::nullopt},
        {"Software\\Kept", "v1", Cyrillic(1)},
        {"Software\\Kept", "v898", Cyrillic(898)},
        {"Software\\Kept", "v897", std::nullopt},
        {"Software\\Kept", "v899", Cyrillic(899)},
        {"Software\\Gone\\198", "last", std::nullopt, false},
        {"Software\\Gone\\199", "last", "есть"s}}},
      {"everything deleted, some written again",
       [] {
         // Each removal where the others stay in their order, and names that come back
         // in another spelling are new names at the end.
         std::string body = Section("Software\\Churn");
         for (int i = 0; i < 5000; ++i) body += Line("v" + std::to_string(i), Cyrillic(i));
         for (int i = 0; i < 5000; ++i) body += "\"V" + std::to_string(i) + "\"=-\r\n";
         // Only even numbers return, so V4998 is found again and v4999 stays missing.
         for (int i = 0; i < 5000; i += 2) body += Line("V" + std::to_string(i), "снова");
         for (int i = 0; i < 3000; ++i) body += Section("Software\\Churn\\" + std::to_string(i));
         for (int i = 0; i < 3000; ++i) {
           body += "\r\n[-HKEY_CURRENT_USER\\SOFTWARE\\churn\\" + std::to_string(i) + "]\r\n";
         }
         // The last of the deleted subkeys comes back with a value, while subkey 0 stays deleted.
         return body + Section("Software\\Churn\\2999") + Line("back", "да");
       },
       {{"Software\\Churn", "v1", std::nullopt},
        {"Software\\Churn", "v0", "снова"s},
        {"Software\\Churn", "V4998", "снова"s},
        {"Software\\Churn", "v4999", std::nullopt},
        {"Software\\Churn\\0", "", std::nullopt, false},
        {"Software\\Churn\\2999", "back", "да"s}}},
  };
}

void ExpectProbes(RegistryApi& api, const std::vector<Probe>& probes) {
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.key.substr(0, 40) + " / " + probe.name.substr(0, 40));
    // A new object for each probe, so no key left open by the previous one can answer for this
    // one.
    TRegistry reg(api);
    // A failed assertion here leaves only this function: the remaining probes are skipped, but the
    // calling test goes on.
    ASSERT_EQ(reg.OpenKey(probe.key, false), probe.keyThere);
    EXPECT_EQ(reg.ValueExists(probe.name), probe.text.has_value());
    if (probe.text) {
      EXPECT_EQ(reg.ReadString(probe.name), *probe.text);
    }
  }
}

// The test writes these in this order and builds the expected tree in the same order; the two
// loops must stay in step.
const char* const kTexts[] = {"Main",  "Vuz",    "Depart", "name", "remark", "student",
                              "group", "prepod", "sity",   "year", "variant"};
const char* const kIndexes[] = {"sex-student", "type-group", "sex-prepod"};

class LargeFileTest : public testing::TestWithParam<LargeFile> {};

TEST_P(LargeFileTest, LoadsAndStoresTheSameValues) {
  const LargeFile& c = GetParam();
  const std::string text = kHeader + c.body();
  // The tree of the untouched text, parsed once and used as the base of the expected result in
  // both rounds.
  HiveKey before;
  const Failure unread = ParseRegFile(text, before);
  ASSERT_FALSE(unread) << unread.reason;

  for (const bool earlierVersion : {true, false}) {
    SCOPED_TRACE(earlierVersion ? "UTF-8, as earlier versions wrote it" : "UTF-16LE");
    TempDir dir;
    const std::string file = dir.file("zorbal/registry.reg");
    std::filesystem::create_directories(dir.file("zorbal"));
    WriteBytes(file, earlierVersion ? text : AsWritten(text));

    RegFileRegistryApi api(file);
    ExpectProbes(api, c.probes);
    {
      TRegistry reg(api);
      ASSERT_TRUE(reg.OpenKey("software\\Zorbal", true));
      for (const char* name : kTexts) reg.WriteString(name, std::string("Текст ") + name);
      for (const char* name : kIndexes) reg.WriteInteger(name, 1);
      // The file is read further down while api is still alive, so the values must reach it on
      // this close and not when api is destroyed.
      reg.CloseKey();
    }

    // Everything that was there, in its order, and the program's key after it.
    HiveKey expected = before;
    // Spelt exactly as in OpenKey above, so that a newly made key has the same name in both trees.
    // The reference points into expected, which must outlive it.
    HiveKey& zorbal = CreateHiveKey(expected, {"HKEY_CURRENT_USER", "software", "Zorbal"});
    for (const char* name : kTexts) {
      std::string data;
      ASSERT_TRUE(Utf8ToUtf16Le(std::string("Текст ") + name, data, IllFormed::Fail));
      // String data is kept as UTF-16LE with its terminator, two zero bytes. The s suffix matters:
      // without it the literal would end at its first zero and add nothing.
      zorbal.SetValue(name, kRegSz, data + "\0\0"s);
    }
    // The integer 1 as four bytes, lowest first.
    for (const char* name : kIndexes) zorbal.SetValue(name, kRegDword, "\1\0\0\0"s);
    const std::string stored = ReadBytes(file);
    // Checked in both rounds, so a file that began as UTF-8 must pass it after the store as well.
    EXPECT_FALSE(WrittenText(stored).empty());
    HiveKey after;
    const Failure unreadAfter = ParseRegFile(stored, after);
    ASSERT_FALSE(unreadAfter) << unreadAfter.reason;
    EXPECT_TRUE(after == expected);

    RegFileRegistryApi next(file);
    ExpectProbes(next, c.probes);
  }
}

// CaseName turns what into the test's name, "7000 keys" becoming 7000_keys, so two cases must not
// differ only in punctuation or spaces.
INSTANTIATE_TEST_SUITE_P(Files, LargeFileTest, testing::ValuesIn(LargeFiles()),
                         registry_tests::CaseName<LargeFile>);

}  // namespace
