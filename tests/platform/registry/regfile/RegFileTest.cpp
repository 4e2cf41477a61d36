// The settings file's format: what it reads, what it refuses (and where), and
// what it writes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/registry/CaseName.h"
#include "platform/registry/RegistryApi.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileText.h"
#include "platform/rtl/WindowsErrors.h"

using namespace std::string_literals;
using registry_tests::AsWritten;

namespace {

// Widens each character by a zero high byte, which gives UTF-16LE for ASCII alone. No terminator
// is added, so callers append "\0\0"s wherever the stored string has one.
std::string Utf16(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// "\\a" `levels` times: a key path that many levels deep.
std::string Nested(int levels) {
  // The result starts with a backslash, so it can be appended straight to a root's name: Nested(2)
  // is "\a\a".
  std::string path;
  for (int i = 0; i < levels; ++i) path += "\\a";
  return path;
}

// Returns a reference into the hive, so the hive must outlive it. A missing key throws, which
// GoogleTest reports as a failure of the running test, instead of a null pointer being followed.
const HiveKey& Key(const HiveKey& hive, std::string_view path) {
  const HiveKey* key = FindHiveKey(hive, SplitKeyPath(path));
  if (key == nullptr) throw std::runtime_error("no key " + std::string(path));
  return *key;
}

// Goes through Key, so the exception's text tells a missing key from a missing value. An empty
// name asks for the key's default value, the one written as "@=".
const HiveValue& Value(const HiveKey& hive, std::string_view path, std::string_view name) {
  const HiveValue* value = Key(hive, path).FindValue(name);
  if (value == nullptr) throw std::runtime_error("no value " + std::string(name));
  return *value;
}

// A Failure tests true when the parse failed. Throwing its reason puts the refused line and fault
// into the test's output.
HiveKey Parse(std::string_view text) {
  HiveKey hive;
  if (const Failure failure = ParseRegFile(text, hive)) throw std::runtime_error(failure.reason);
  return hive;
}

TEST(RegFileTest, ReadsWhatOtherProgramsWrite) {
  // Each oddity here must be tolerated: a UTF-8 mark and a blank line before the header, blanks
  // around names and '=', a lone "\n" as line end, and hex data continued on an indented line. In
  // the file the path reads C:\temp\\x: a backslash before 't' stands for itself and a doubled one
  // for a single backslash.
  const std::string text =
      "\xEF\xBB\xBF"
      "\r\n"
      "Windows Registry Editor Version 5.00\r\n"
      "; written by hand\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Zorbal]\r\n"
      "  \"Main\"  =  \"Министерство \\\"образования\\\"\"  \r\n"
      "@=\"default\"\r\n"
      "\"path\"=\"C:\\temp\\\\x\"\n"
      "\t\"sex-student\"=DWORD:1\r\n"
      "\"bytes\"=hex:01,02,\\\r\n"
      "     03,  ff\r\n"
      "\"none\"=hex(0):\r\n"
      "\"expand\"=hex(2):25,00,50,00,00,00\r\n"
      "\"odd type\"=hex(12345):aa\r\n"
      "\"gone\"=\"x\"\r\n"
      "\"gone\"=-\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
      "\"kept\"=\"yes\"\r\n"
      "[HKEY_CURRENT_USER\\Software\\Removed]\r\n"
      "\"a\"=\"b\"\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Removed]\r\n"
      "\"ignored\"=\"after a deletion\"\r\n"
      "[hkey_current_user\\SOFTWARE\\zorbal]\r\n"
      "\"MAIN\"=\"second\"\r\n";
  const HiveKey hive = Parse(text);
  const HiveKey& zorbal = Key(hive, "HKEY_CURRENT_USER\\software\\ZORBAL");
  EXPECT_EQ(zorbal.name, "Zorbal");  // the case first written
  // The last section names the same key in another case, so "MAIN" replaces the data of "Main"
  // while the name keeps its first spelling.
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "main").name, "Main");
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "main").data,
            Utf16("second") + "\0\0"s);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "").data,
            Utf16("default") + "\0\0"s);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "path").data,
            Utf16("C:\\temp\\x") + "\0\0"s);
  // The keyword is taken in any case and one digit is enough; the number is stored as four
  // little-endian bytes. The s suffix matters, since a plain literal would end at the first zero
  // byte.
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "sex-student").data, "\1\0\0\0"s);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "bytes").type, kRegBinary);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "bytes").data, "\1\2\3\xff"s);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "none").type, kRegNone);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "expand").type, kRegExpandSz);
  // The type in parentheses is read as hexadecimal, not decimal.
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "odd type").type, 0x12345u);
  EXPECT_EQ(zorbal.FindValue("gone"), nullptr);
  // The value line after the deletion must neither fail the parse nor bring the key back.
  EXPECT_EQ(Key(hive, "HKEY_CURRENT_USER\\Software").FindSubkey("Removed"), nullptr);
  EXPECT_EQ(Value(hive, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", "kept").data,
            Utf16("yes") + "\0\0"s);
}

TEST(RegFileTest, ReadsUtf16WithByteOrderMark) {
  const std::string utf8 =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zorbal]\r\n"
      "\"Main\"=\"Мир\"\r\n";
  std::string utf16 = "\xFF\xFE";
  // Only ASCII and the three Cyrillic letters: write the UTF-16LE by hand.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Read as unsigned, because a char above 0x7F may be negative and would then pass the ASCII
    // test below.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      utf16 += std::string{static_cast<char>(c), '\0'};
    } else {
      // Decodes a two-byte UTF-8 sequence and steps over its second byte. For М, D0 9C gives 0x10
      // << 6 | 0x1C = 0x41C, written low byte first as 1C 04.
      const unsigned code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      utf16 += std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
    }
  }
  const HiveKey hive = Parse(utf16);
  EXPECT_EQ(Value(hive, "HKEY_CURRENT_USER\\Software\\Zorbal", "Main").data,
            "\x1C\x04\x38\x04\x40\x04\0\0"s);
}

// Whatever the text holds, a UTF-16 file must read as the same text in UTF-8 does.
TEST(RegFileTest, AUtf16FileReadsAsTheSameTextInUtf8) {
  // The characters take one to four bytes in UTF-8, and those beyond U+FFFF need surrogate pairs
  // in UTF-16. Keys and values also recur in another case, so folding is exercised in both
  // encodings.
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n"
      "; Комментарий ✓ \U0001F600\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Программы\\Ёлка \U0001F332]\r\n"
      "\"Путь\"=\"C:\\\\Папка \\\"Ёлка\\\" \U0001F332\"\r\n"
      "\"ПУТЬ\"=\"второй, тот же \U0001F600\"\r\n"
      "\"Имя \\\"в кавычках\\\"\"=dword:0000002a\r\n"
      "\"Данные\"=hex:d0,9f,\\\r\n"
      "  f0,9f\r\n"
      "@=\"Ж\"\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\программы\\ЁЛКА \U0001F332\\Ветка]\r\n"
      "\"Ключ\"=\"знач\"\r\n"
      "[HKEY_CURRENT_USER\\Программы\\Удалить]\r\n"
      "\"a\"=\"b\"\r\n"
      "[-HKEY_CURRENT_USER\\ПРОГРАММЫ\\удалить]\r\n"
      "\"Ёлка \U0001F332\"=-\r\n";
  const HiveKey fromUtf8 = Parse(text);
  EXPECT_EQ(Parse(AsWritten(text)), fromUtf8);
  // The later "ПУТЬ" has replaced the data of "Путь". substr(2) drops the byte-order mark that
  // AsWritten puts in front, which belongs to a file and not to a value.
  EXPECT_EQ(Value(fromUtf8, "HKEY_CURRENT_USER\\программы\\ёлка \U0001F332", "путь").data,
            AsWritten("второй, тот же \U0001F600").substr(2) + "\0\0"s);
  EXPECT_EQ(
      Value(fromUtf8, "HKEY_CURRENT_USER\\Программы\\Ёлка \U0001F332", "Имя \"в кавычках\"").data,
      "\x2a\0\0\0"s);
  // The three spellings of the parent name one key, and its other child was deleted, so only the
  // Ёлка key is left.
  EXPECT_EQ(Key(fromUtf8, "HKEY_CURRENT_USER\\Программы").Subkeys().size(), 1u);
}

TEST(RegFileTest, ReadsAKeyAsDeepAsARegistryGoes) {
  // The root is not counted among the 512 levels. The table of bad files holds the other side of
  // the limit, 513.
  const std::string path = "HKEY_CURRENT_USER" + Nested(512);
  const HiveKey hive =
      Parse("Windows Registry Editor Version 5.00\r\n\r\n[" + path + "]\r\n\"a\"=\"b\"\r\n");
  EXPECT_EQ(Value(hive, path, "a").data, Utf16("b") + "\0\0"s);
}

TEST(RegFileTest, AFileOfBlankLinesIsEmpty) {
  // The header is demanded only once there is a line that is not blank.
  EXPECT_EQ(Parse(""), HiveKey{});
  EXPECT_EQ(Parse("\r\n  \n"), HiveKey{});
}

struct BadFile {
  const char* what;
  std::string text;
  // Counted from 1 over the physical lines of the file, blank ones included.
  int line;
  const char* fault;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BadFile.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.what; }

class RegFileRefusesTest : public ::testing::TestWithParam<BadFile> {};

// The hive starts with a key in it, so the comparison at the end catches both a cleared hive and
// one that took over the lines before the fault. The "unclosed name" row, for one, has a good
// value ahead of the bad line.
TEST_P(RegFileRefusesTest, NamesTheLineAndKeepsTheHive) {
  const BadFile& c = GetParam();
  HiveKey hive;
  hive.AddSubkey("untouched");
  const HiveKey before = hive;
  const Failure failure = ParseRegFile(c.text, hive);
  EXPECT_EQ(failure.code, kErrorBadDatabase);
  EXPECT_EQ(failure.reason, "line " + std::to_string(c.line) + ": " + c.fault);
  EXPECT_EQ(hive, before);
}

const std::string kHead = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n";

// A fault in continued hex data is reported on the continuation's own line, 5, not where the value
// starts. In the UTF-16 rows the mark is a separate literal because "\xFE" followed by 'a' would
// be read as one longer hex escape, and the s suffix keeps the zero bytes. The row ending in a
// high surrogate has a complete pair, D83D DE00, before the lone D83D, so a valid pair must pass
// first.
const BadFile kBadFiles[] = {
    {"no header", "[HKEY_CURRENT_USER\\x]\r\n", 1,
     "not a registry file: the first line is not \"Windows Registry Editor Version 5.00\""},
    {"old header", "REGEDIT4\r\n", 1,
     "not a registry file: the first line is not \"Windows Registry Editor Version 5.00\""},
    {"value before a key", "Windows Registry Editor Version 5.00\r\n\"a\"=\"b\"\r\n", 2,
     "a value before the first [key]"},
    {"unclosed key", kHead + "[HKEY_CURRENT_USER\\y\r\n", 4, "the key has no closing ']'"},
    {"empty key", kHead + "[\\]\r\n", 4, "the key has no name"},
    {"unclosed name", kHead + "\"a\"=\"b\"\r\n\"c\r\n", 5, "the value name has no closing quote"},
    {"no equals sign", kHead + "\"a\" \"b\"\r\n", 4, "'=' expected after the value name"},
    {"unclosed string", kHead + "\"a\"=\"b\r\n", 4, "the string has no closing quote"},
    {"text after a string", kHead + "\"a\"=\"b\" c\r\n", 4, "unexpected text after the value"},
    {"long dword", kHead + "\"a\"=dword:000000001\r\n", 4, "dword: needs 1 to 8 hex digits"},
    {"empty dword", kHead + "\"a\"=dword:\r\n", 4, "dword: needs 1 to 8 hex digits"},
    {"bad hex byte", kHead + "\"a\"=hex:01,2g\r\n", 4,
     "',' expected between the bytes of hex data"},
    {"bad continued hex byte", kHead + "\"a\"=hex:01,\\\r\n  123\r\n", 5,
     "a byte of hex data is not 1 or 2 hex digits"},
    {"bad hex type", kHead + "\"a\"=hex(x):00\r\n", 4,
     "hex( needs a type number of 1 to 8 hex digits and ')'"},
    {"hex without colon", kHead + "\"a\"=hex 00\r\n", 4, "':' expected after hex"},
    {"unknown data", kHead + "\"a\"=qword:1\r\n", 4, "unknown kind of value data"},
    {"stray line", kHead + "a=b\r\n", 4, "neither a [key], a value nor a comment"},
    {"not UTF-8", kHead + "\"a\"=\"\xE9t\xE9\"\r\n", 4, "the text is not well-formed UTF-8"},
    {"UTF-16 without its mark", "W\0i\0n\0"s, 1,
     "a NUL character (a UTF-16 file without its byte-order mark?)"},
    {"key deeper than a registry goes",
     "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER" + Nested(513) + "]\r\n", 3,
     "the key lies deeper than the 512 levels a registry allows"},
    {"UTF-16 with a lone surrogate",
     "\xFF\xFE"
     "a\0\n\0\x00\xD8\n\0"s,
     2, "the text is not well-formed UTF-16"},
    {"UTF-16 with a low surrogate first",
     "\xFF\xFE"
     "a\0\n\0b\0\n\0\x00\xDC\x00\xD8"s,
     3, "the text is not well-formed UTF-16"},
    {"UTF-16 ending in a high surrogate",
     "\xFF\xFE"
     "a\0\n\0\x3D\xD8\x00\xDE\x3D\xD8"s,
     2, "the text is not well-formed UTF-16"},
    {"UTF-16 with an odd last byte",
     "\xFF\xFE"
     "a\0\n\0b"s,
     2, "the text is not well-formed UTF-16"},
    {"UTF-16 with a NUL unit", AsWritten(kHead) + "\0\0"s, 4,
     "a NUL character (a UTF-16 file without its byte-order mark?)"},
};

// Each row becomes a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Faults, RegFileRefusesTest, ::testing::ValuesIn(kBadFiles),
                         registry_tests::CaseName<BadFile>);

TEST(RegFileTest, WritesAsTheRegistryEditorExports) {
  HiveKey hive;
  HiveKey& zorbal = CreateHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal"});
  zorbal.SetValue("Main", kRegSz, "\x1C\x04\x38\x04\x40\x04\0\0"s);  // "Мир"
  zorbal.SetValue("", kRegSz, Utf16("a\"b\\c") + "\0\0"s);
  // The bytes are little-endian: 01 02 00 ff is written as dword:ff000201.
  zorbal.SetValue("sex-student", kRegDword, "\x01\x02\x00\xff"s);
  // The quoted form is only for a string whose single NUL is its terminator and which has no line
  // break. This value and the next two would not survive it, so they are written as hex(1) with
  // their exact bytes.
  zorbal.SetValue("inner NUL", kRegSz, Utf16("a") + "\0\0"s + Utf16("b") + "\0\0"s);
  zorbal.SetValue("no NUL", kRegSz, Utf16("ab"));
  zorbal.SetValue("line break", kRegSz, Utf16("a\nb") + "\0\0"s);
  // One byte is not a whole dword, so it goes out as hex(4) and keeps its length.
  zorbal.SetValue("short dword", kRegDword, "\1"s);
  zorbal.SetValue("expand", kRegExpandSz, Utf16("%P%") + "\0\0"s);
  zorbal.SetValue("multi", kRegMultiSz, Utf16("a") + "\0\0"s + "\0\0"s);
  zorbal.SetValue("bin", kRegBinary, "");
  zorbal.SetValue("qword", kRegQword, "\1\0\0\0\0\0\0\0"s);
  // Long enough to be wrapped: 22 bytes stay on the first line, which ends in a comma and a
  // backslash, and the other eight follow after two blanks.
  zorbal.SetValue("long", kRegBinary, std::string(30, '\xAB'));
  // Holds neither values nor subkeys, yet needs its own section, or it would be lost on reading
  // back.
  CreateHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal", "Empty"});

  // Values stand in the order they were set, not sorted, and the "software" key gets no section
  // because it merely leads to Zorbal.
  const std::string expected =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\software\\Zorbal]\r\n"
      "\"Main\"=\"Мир\"\r\n"
      "@=\"a\\\"b\\\\c\"\r\n"
      "\"sex-student\"=dword:ff000201\r\n"
      "\"inner NUL\"=hex(1):61,00,00,00,62,00,00,00\r\n"
      "\"no NUL\"=hex(1):61,00,62,00\r\n"
      "\"line break\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
      "\"short dword\"=hex(4):01\r\n"
      "\"expand\"=hex(2):25,00,50,00,25,00,00,00\r\n"
      "\"multi\"=hex(7):61,00,00,00,00,00\r\n"
      "\"bin\"=hex:\r\n"
      "\"qword\"=hex(b):01,00,00,00,00,00,00,00\r\n"
      "\"long\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
      "  ab,ab,ab,ab,ab,ab,ab,ab\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\software\\Zorbal\\Empty]\r\n"
      "\r\n";
  EXPECT_EQ(FormatRegFile(hive), AsWritten(expected));
  EXPECT_EQ(Parse(AsWritten(expected)), hive);
  // As earlier versions wrote it, in UTF-8, it reads the same.
  EXPECT_EQ(Parse(expected), hive);
}

TEST(RegFileTest, KeysThatOnlyHoldOthersGetNoSectionOfTheirOwn) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\a\\b]\r\n\r\n"
      "[HKEY_CURRENT_USER\\c\\d]\r\n\r\n"
      "[-HKEY_CURRENT_USER\\c\\d]\r\n";
  const HiveKey hive = Parse(text);
  EXPECT_EQ(
      FormatRegFile(hive),
      AsWritten("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a\\b]\r\n\r\n"));
  // "c" existed only to hold "d" and goes with it. Left behind as an empty key, it would be
  // written as a section nobody had asked for.
  EXPECT_EQ(FindHiveKey(hive, {"HKEY_CURRENT_USER", "c"}), nullptr);
}

// Found by the fuzz target: a root named "-..." is written so that it reads back as a
// key, not as the deletion "[-...]" would be.
TEST(RegFileTest, ARootWhoseNameStartsWithAMinusStaysAKey) {
  // The text in the file is [\-ROOT\a]. The leading backslash adds no level to the path; it only
  // keeps the minus from being the first character after the bracket.
  const HiveKey hive = Parse("Windows Registry Editor Version 5.00\r\n\r\n[\\-ROOT\\a]\r\n");
  ASSERT_NE(FindHiveKey(hive, {"-ROOT", "a"}), nullptr);
  const std::string written = FormatRegFile(hive);
  EXPECT_EQ(written, AsWritten("Windows Registry Editor Version 5.00\r\n\r\n[\\-ROOT\\a]\r\n\r\n"));
  EXPECT_EQ(Parse(written), hive);
}

// A key finds its values by their folded names, however many it holds: a value is found
// in any spelling, replaced where it stands with the case first written, and removed
// with the others kept in their order (and found where they now lie).
class HiveValuesTest : public ::testing::TestWithParam<int> {};

TEST_P(HiveValuesTest, FoundReplacedAndRemovedInAnySpelling) {
  const int count = GetParam();
  // The letters are Cyrillic, so finding a value in the other spelling needs more than ASCII
  // folding.
  const auto name = [](int i, bool upper) {
    return std::string(upper ? "ИМЯ Ё " : "имя ё ") + std::to_string(i);
  };
  HiveKey key;
  for (int i = 0; i < count; ++i) key.SetValue(name(i, true), kRegDword, "first");
  // Sets the same names in the other case, which must replace type and data without adding a value
  // or changing the stored name.
  for (int i = 0; i < count; ++i) key.SetValue(name(i, false), kRegBinary, std::to_string(i));
  ASSERT_EQ(key.Values().size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const HiveValue* value = key.FindValue(name(i, false));
    ASSERT_NE(value, nullptr) << i;
    // Compares addresses: the value found must be the very element at position i, not merely an
    // equal one.
    EXPECT_EQ(value, &*std::next(key.Values().begin(), i));
    EXPECT_EQ(value->name, name(i, true));
    EXPECT_EQ(value->type, kRegBinary);
    EXPECT_EQ(value->data, std::to_string(i));
  }
  // Removes the values at even positions, alternating the spelling: 0 in capitals, 2 in small
  // letters, 4 in capitals. Each removal shifts the values behind it, so the next lookup already
  // depends on positions being kept up to date.
  for (int i = 0; i < count; i += 2) EXPECT_TRUE(key.RemoveValue(name(i, i % 4 == 0))) << i;
  EXPECT_FALSE(key.RemoveValue(name(0, false)));
  EXPECT_EQ(key.FindValue(name(count, true)), nullptr);
  // The odd positions remain, and the division rounds down: of 9 values, 1, 3, 5 and 7 are left.
  ASSERT_EQ(key.Values().size(), static_cast<std::size_t>(count / 2));
  for (int i = 1; i < count; i += 2) {
    const HiveValue* value = key.FindValue(name(i, true));
    ASSERT_NE(value, nullptr) << i;
    // The value first at position i now lies at i / 2, for example 7 at 3.
    EXPECT_EQ(value, &*std::next(key.Values().begin(), i / 2));
    EXPECT_EQ(value->data, std::to_string(i));
  }
  // A removed name leaves nothing behind: set again, it goes to the end and takes the new
  // spelling, not the capitals it had before.
  key.SetValue(name(0, false), kRegSz, "again");
  EXPECT_EQ(key.Values().back().name, name(0, false));
}

// With 1 the removals empty the key. Odd counts end with a removed value and even counts with a
// kept one.
INSTANTIATE_TEST_SUITE_P(Counts, HiveValuesTest, ::testing::Values(1, 2, 8, 9, 10, 17, 40));

}  // namespace
