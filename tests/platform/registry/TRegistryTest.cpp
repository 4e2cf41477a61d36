// The accessor's behaviour, the same against the real registry (under Wine)
// and against the Linux settings file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/registry/CaseName.h"
#include "platform/registry/TRegistry.h"
#include "support/TestRegistry.h"

using namespace std::string_literals;

namespace {

using registry_tests::CaseName;
using testing_support::TestRegistry;

// Both sides use this path: tests plant and fetch with it, and the accessor opens it from the
// root.
constexpr const char* kKey = "software\\Zorbal";

// Puts the lowest byte first whatever the host's byte order: 258 is 0x102 and gives the bytes 02
// 01 00 00. Zero bytes stay in the result because it is built from a list of four chars, not from
// a C string.
std::string Dword(std::uint32_t bits) {
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
          static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24)};
}

// What a read gave: its result as text, or "raised: <message>".
template <typename Read>
std::string Outcome(Read read) {
  // A normal return and a raise both become text, so one expected string covers either. An
  // exception of another type is not caught here and fails the test.
  try {
    return read();
  } catch (const ERegistryException& error) {
    return "raised: " + error.Message();
  }
}

// GoogleTest builds a new fixture for each test and each row, so nothing one of them stores is
// there for the next.
class TRegistryTest : public ::testing::Test {
 protected:
  TestRegistry registry_;
};

// ---- reads of planted values ----------------------------------------------------

enum class ReadKind { Integer, String, Exists };

// One planted value and one read of it. With plant false, the type, data and plantedName are
// ignored and the read meets a missing value.
struct ReadCase {
  const char* what;
  bool plant;
  std::uint32_t type;
  std::string data;
  const char* plantedName;
  ReadKind read;
  // Often differs from plantedName in letter case: the lookup must ignore case, yet an error
  // message must repeat the name as it was passed here.
  const char* readName;
  // The decimal number, the text itself, "true" or "false", or "raised: " and the message,
  // depending on the read.
  std::string expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the label when a row fails, not
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from TRegistryTest.
class TRegistryReadTest : public TRegistryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TRegistryReadTest, ReadsAsTheRunTimeDoes) {
  const ReadCase& c = GetParam();
  if (c.plant) registry_.Put(kKey, c.plantedName, c.type, c.data);
  TRegistry reg(registry_.Api());
  // Must create, because rows that plant nothing start without the key and still have to get as
  // far as the read.
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  const std::string name = c.readName;
  // The return type is spelled out because the branches yield both std::string and const char*,
  // which could not be deduced as one type.
  const std::string got = Outcome([&]() -> std::string {
    switch (c.read) {
      case ReadKind::Integer:
        return std::to_string(reg.ReadInteger(name));
      case ReadKind::String:
        return reg.ReadString(name);
      case ReadKind::Exists:
        return reg.ValueExists(name) ? "true" : "false";
    }
    // Reached only by a value outside the enum; it keeps every path of the lambda returning.
    return "";
  });
  EXPECT_EQ(got, c.expected);
}

// Two errors are told apart by size. "ab" with its NUL is 3 bytes, fits in an integer's 4 and
// fails on its type; "1234567" with its NUL is 8 and fails as data that cannot be got. So "абв"
// counts as 4 bytes and "абвг" as 5, on either side of the limit. Literals with an inner or
// closing NUL need the s suffix, or they would end at the first NUL. A value of no bytes reads as
// an empty string whatever its type.
const ReadCase kReadCases[] = {
    // integers
    {"integer one", true, kRegDword, Dword(1), "sex-student", ReadKind::Integer, "sex-student",
     "1"},
    {"integer minus one", true, kRegDword, Dword(0xFFFFFFFF), "sex-student", ReadKind::Integer,
     "sex-student", "-1"},
    {"integer lowest", true, kRegDword, Dword(0x80000000), "type-group", ReadKind::Integer,
     "type-group", "-2147483648"},
    {"integer name in other case", true, kRegDword, Dword(2), "sex-prepod", ReadKind::Integer,
     "SEX-Prepod", "2"},
    {"integer missing, named as passed", false, 0, "", "", ReadKind::Integer, "Sex-Student",
     "raised: Failed to get data for 'Sex-Student'"},
    {"integer of a short string", true, kRegSz, "ab\0"s, "sex-student", ReadKind::Integer,
     "sex-student", "raised: Invalid data type for 'sex-student'"},
    {"integer of a string longer than 4 bytes", true, kRegSz, "1234567\0"s, "sex-student",
     ReadKind::Integer, "sex-student", "raised: Failed to get data for 'sex-student'"},
    // The size that counts is the string's in Windows-1251 with its NUL, not in UTF-8.
    {"integer of a 2-letter Cyrillic string", true, kRegSz, "ав\0"s, "sex-student",
     ReadKind::Integer, "sex-student", "raised: Invalid data type for 'sex-student'"},
    {"integer of a 3-letter Cyrillic string, 4 bytes in ANSI", true, kRegSz, "абв\0"s,
     "sex-student", ReadKind::Integer, "sex-student",
     "raised: Invalid data type for 'sex-student'"},
    {"integer of a 4-letter Cyrillic string", true, kRegSz, "абвг\0"s, "sex-student",
     ReadKind::Integer, "sex-student", "raised: Failed to get data for 'sex-student'"},
    {"integer of a 2-letter Cyrillic expandable string", true, kRegExpandSz, "ав\0"s, "sex-student",
     ReadKind::Integer, "sex-student", "raised: Invalid data type for 'sex-student'"},
    {"integer of 8 bytes of binary", true, kRegBinary, "\1\0\0\0\0\0\0\0"s, "sex-student",
     ReadKind::Integer, "sex-student", "raised: Failed to get data for 'sex-student'"},
    {"integer of a qword", true, kRegQword, "\1\0\0\0\0\0\0\0"s, "sex-student", ReadKind::Integer,
     "sex-student", "raised: Failed to get data for 'sex-student'"},
    {"integer of 4 bytes of binary", true, kRegBinary, Dword(1), "sex-student", ReadKind::Integer,
     "sex-student", "raised: Invalid data type for 'sex-student'"},
    // strings
    {"string missing", false, 0, "", "", ReadKind::String, "student", ""},
    {"string", true, kRegSz, "Министерство образования\0"s, "Main", ReadKind::String, "main",
     "Министерство образования"},
    {"string with its spaces", true, kRegSz, "  a b  \0"s, "student", ReadKind::String, "student",
     "  a b  "},
    {"string cut at an inner NUL", true, kRegSz, "ab\0cd\0"s, "student", ReadKind::String,
     "student", "ab"},
    {"string without its NUL", true, kRegSz, "abc"s, "student", ReadKind::String, "student", "abc"},
    {"expandable string taken literally", true, kRegExpandSz, "%PATH%\\x\0"s, "student",
     ReadKind::String, "student", "%PATH%\\x"},
    {"empty string value", true, kRegSz, "", "student", ReadKind::String, "student", ""},
    {"empty integer value read as a string", true, kRegDword, "", "student", ReadKind::String,
     "student", ""},
    {"empty binary value read as a string", true, kRegBinary, "", "student", ReadKind::String,
     "student", ""},
    {"string of an integer", true, kRegDword, Dword(1), "student", ReadKind::String, "Student",
     "raised: Invalid data type for 'Student'"},
    {"string of binary", true, kRegBinary, "\1\2"s, "student", ReadKind::String, "student",
     "raised: Invalid data type for 'student'"},
    {"string of a multi-string", true, kRegMultiSz, "a\0b\0\0"s, "student", ReadKind::String,
     "student", "raised: Invalid data type for 'student'"},
    {"Cyrillic name in other case", true, kRegSz, "x\0"s, "Имя", ReadKind::String, "иМЯ", "x"},
    // ill-formed UTF-8 from the caller: each ill-formed part is one U+FFFD, in names and data
    {"name with a bad byte found under another", true, kRegSz, "x\0"s, "Имя\xFF",
     ReadKind::String, "иМЯ\xFE", "x"},
    {"string with a cut sequence", true, kRegSz, "a\xE2\x82" "b\0"s, "student", ReadKind::String,
     "student", "a\xEF\xBF\xBD" "b"},
    // existence
    {"exists", true, kRegSz, "x\0"s, "group", ReadKind::Exists, "GROUP", "true"},
    {"exists, empty binary", true, kRegBinary, "", "group", ReadKind::Exists, "group", "true"},
    {"exists, missing", false, 0, "", "", ReadKind::Exists, "group", "false"},
};

// CaseName turns each character that is not a letter or digit into an underscore, so "integer one"
// runs as integer_one. Labels must still differ after that, since GoogleTest rejects duplicate
// names.
INSTANTIATE_TEST_SUITE_P(Values, TRegistryReadTest, ::testing::ValuesIn(kReadCases),
                         CaseName<ReadCase>);

// ---- no key open ----------------------------------------------------------------

TEST_F(TRegistryTest, WithoutAKeyNothingIsFoundAndEveryWriteFails) {
  // The value is there, so the misses below come from having no key open and not from an empty
  // registry.
  registry_.Put(kKey, "student", kRegSz, "x\0"s);
  TRegistry reg(registry_.Api());
  EXPECT_FALSE(reg.ValueExists("student"));
  EXPECT_EQ(reg.ReadString("student"), "");
  EXPECT_EQ(Outcome([&] { return std::to_string(reg.ReadInteger("sex-student")); }),
            "raised: Failed to get data for 'sex-student'");
  // "written" comes back only if the write does not raise, so a write that is silently dropped
  // fails the comparison too.
  EXPECT_EQ(Outcome([&] {
              reg.WriteString("Main", "x");
              return std::string("written");
            }),
            "raised: Failed to set data for 'Main'");
  EXPECT_EQ(Outcome([&] {
              reg.WriteInteger("sex-student", 1);
              return std::string("written");
            }),
            "raised: Failed to set data for 'sex-student'");
}

TEST_F(TRegistryTest, AFailedOpenLeavesNoKeyOpen) {
  TRegistry reg(registry_.Api());
  // Gives the failed open a current key to lose. If that key stayed open, the write below would
  // succeed.
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  EXPECT_FALSE(reg.OpenKey("no such key", false));
  EXPECT_EQ(Outcome([&] {
              reg.WriteString("Main", "x");
              return std::string("written");
            }),
            "raised: Failed to set data for 'Main'");
  // ...and the next open starts from the root again.
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  // The write that has just raised now goes through; a raise here would not be caught and would
  // fail the test.
  reg.WriteString("Main", "x");
  reg.CloseKey();
  // "Main" was stored a moment ago, so false here shows that CloseKey left no key open.
  EXPECT_FALSE(reg.ValueExists("Main"));
}

// ---- opening ---------------------------------------------------------------------

// Writes a marker through a path opened as `steps` say, then finds where it went.
struct OpenCase {
  const char* what;
  std::vector<std::string> opens;  // each OpenKey(path, true) in turn; "-" is a CloseKey
  const char* landsIn;             // where the marker written last is found
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.what; }

class TRegistryOpenTest : public TRegistryTest, public ::testing::WithParamInterface<OpenCase> {};

// A write goes to whichever key is current, so the place where the marker turns up shows how the
// series of paths was resolved.
TEST_P(TRegistryOpenTest, OpensBelowTheCurrentKeyOrTheRoot) {
  const OpenCase& c = GetParam();
  {
    TRegistry reg(registry_.Api());
    for (const auto& step : c.opens) {
      if (step == "-") {
        reg.CloseKey();
      } else {
        // Creates what is missing, since no row plants its keys first. The message names the step
        // that failed.
        ASSERT_TRUE(reg.OpenKey(step, true)) << step;
      }
    }
    reg.WriteString("marker", "here");
  }
  // Looked up by the full path from the root, independently of the accessor that wrote it.
  const auto marker = registry_.Get(c.landsIn, "marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->Data, "here\0"s);
}

// A plain path continues from the open key: "software" then "Zorbal" ends in software\Zorbal. A
// leading backslash or a close goes back to the root; without either, the second path after
// software\Microsoft would land in software\Microsoft\software\Zorbal.
const OpenCase kOpenCases[] = {
    {"from the root", {"software\\Zorbal"}, "software\\Zorbal"},
    {"relative to the open key", {"software", "Zorbal"}, "software\\Zorbal"},
    {"from the root after a close",
     {"software\\Microsoft", "-", "software\\Zorbal"},
     "software\\Zorbal"},
    {"from the root with a leading backslash",
     {"software\\Microsoft", "\\software\\Zorbal"},
     "software\\Zorbal"},
    {"names matched without case", {"SOFTWARE", "zorbal"}, "software\\Zorbal"},
    {"deeper",
     {"software\\Microsoft\\Internet Explorer", "PageSetup"},
     "software\\Microsoft\\Internet Explorer\\PageSetup"},
};

INSTANTIATE_TEST_SUITE_P(Paths, TRegistryOpenTest, ::testing::ValuesIn(kOpenCases),
                         CaseName<OpenCase>);

TEST_F(TRegistryTest, OpenWithoutCreateFindsOnlyWhatExists) {
  TRegistry reg(registry_.Api());
  EXPECT_FALSE(reg.OpenKey(kKey, false));
  EXPECT_TRUE(reg.OpenKey(kKey, true));
  // Without this the next open would look for software\Zorbal below software\Zorbal and not from
  // the root.
  reg.CloseKey();
  EXPECT_TRUE(reg.OpenKey(kKey, false));
}

// ---- writes ----------------------------------------------------------------------

struct WriteCase {
  const char* what;
  bool plant;
  std::uint32_t plantedType;
  std::string planted;
  // A function, so that each row picks WriteString or WriteInteger and its own letter case for the
  // name.
  std::function<void(TRegistry&)> write;
  const char* name;  // as fetched back
  std::uint32_t type;
  // The raw stored bytes, closing NUL included, not the text a read would return.
  std::string data;
};
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }

class TRegistryWriteTest : public TRegistryTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(TRegistryWriteTest, StoresTheRunTimesEncoding) {
  const WriteCase& c = GetParam();
  // Planted under the name fetched later, while the write may spell it in another case.
  // "Margin_Top" must then replace "margin_top" and not leave the old value to be found.
  if (c.plant) registry_.Put(kKey, c.name, c.plantedType, c.planted);
  {
    TRegistry reg(registry_.Api());
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    c.write(reg);
    reg.CloseKey();
  }
  const auto written = registry_.Get(kKey, c.name);
  ASSERT_TRUE(written);
  // Checked apart from the data, because replacing a value has to change its type as well as its
  // bytes.
  EXPECT_EQ(written->Type, c.type);
  EXPECT_EQ(written->Data, c.data);
}

// Expected data is spelled out byte by byte: empty text is stored as one NUL and not as nothing,
// 258 as 02 01 00 00, and -1 as four FF bytes. The later rows plant a value of another type first,
// to show that the old type does not survive.
const WriteCase kWriteCases[] = {
    {"text and one NUL", false, 0, "", [](TRegistry& r) { r.WriteString("Main", "Кафедра ИВТ"); },
     "Main", kRegSz, "Кафедра ИВТ\0"s},
    {"empty text is one NUL", false, 0, "", [](TRegistry& r) { r.WriteString("footer", ""); },
     "footer", kRegSz, "\0"s},
    {"spaces kept", false, 0, "", [](TRegistry& r) { r.WriteString("year", " 2024 "); }, "year",
     kRegSz, " 2024 \0"s},
    {"integer little-endian", false, 0, "", [](TRegistry& r) { r.WriteInteger("type-group", 258); },
     "type-group", kRegDword, Dword(258)},
    {"minus one", false, 0, "", [](TRegistry& r) { r.WriteInteger("sex-prepod", -1); },
     "sex-prepod", kRegDword, Dword(0xFFFFFFFF)},
    {"string replaces an integer", true, kRegDword, Dword(5),
     [](TRegistry& r) { r.WriteString("Margin_Top", "0"); }, "margin_top", kRegSz, "0\0"s},
    {"integer replaces a string", true, kRegSz, "1\0"s,
     [](TRegistry& r) { r.WriteInteger("SEX-STUDENT", 1); }, "sex-student", kRegDword, Dword(1)},
    {"string replaces an expandable string", true, kRegExpandSz, "%x%\0"s,
     [](TRegistry& r) { r.WriteString("name", "y"); }, "name", kRegSz, "y\0"s},
    {"string replaces binary", true, kRegBinary, "\1\2\3"s,
     [](TRegistry& r) { r.WriteString("name", "y"); }, "name", kRegSz, "y\0"s},
};

INSTANTIATE_TEST_SUITE_P(Values, TRegistryWriteTest, ::testing::ValuesIn(kWriteCases),
                         CaseName<WriteCase>);

TEST_F(TRegistryTest, WrittenValuesReadBackThroughAnotherAccessor) {
  {
    TRegistry reg(registry_.Api());
    // The result needs no check: had the open failed, the first write would raise and end the
    // test.
    reg.OpenKey(kKey, true);
    reg.WriteString("Main", "Министерство образования");
    reg.WriteString("Vuz", "");
    reg.WriteInteger("sex-student", -1);
  }  // freed with the key still open
  TRegistry reg(registry_.Api());
  // Opens without creating, so it succeeds only if the first accessor's key outlived it.
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadString("main"), "Министерство образования");
  // Tells a stored empty string from a missing value; ReadString gives "" for both.
  EXPECT_TRUE(reg.ValueExists("vuz"));
  EXPECT_EQ(reg.ReadString("vuz"), "");
  EXPECT_EQ(reg.ReadInteger("Sex-Student"), -1);
}

}  // namespace
