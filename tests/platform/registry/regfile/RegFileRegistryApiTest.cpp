// The Linux settings file behind the accessor: its file, its modes, its failures, and
// two running copies sharing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFilePath.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/registry/regfile/RegFileText.h"
#include "support/TempDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;
using registry_tests::WrittenText;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Upper and lower case differ on purpose from some planted files: a file that says SOFTWARE\ZORBAL
// is still found through this path, as key names match without regard to case, while a key created
// through it is written with exactly this spelling.
constexpr const char* kKey = "software\\Zorbal";
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n";

// Catches ERegistryException alone; anything else escapes and fails the test. The placeholder
// returned when nothing is raised matches none of the expected messages, so a missing exception
// shows up as a readable text difference.
std::string Raised(const std::function<void()>& action) {
  try {
    action();
  } catch (const ERegistryException& error) {
    return error.Message();
  }
  return "(nothing raised)";
}

// Text without a line break comes back whole, because find then gives npos and substr takes
// everything.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A set, since the directory iterator promises no order. Comparing the whole set also catches a
// file that should not be there, such as a temporary left behind.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The names of the copies set aside in `folder`.
std::vector<std::string> KeptAside(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".unreadable-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Goes to the bytes on disk through the parser, not through a RegFileRegistryApi, so it shows what
// has really been stored and not what an open key still holds back. A file that does not parse
// throws with the parser's reason.
HiveKey ParseFile(const std::string& file) {
  HiveKey hive;
  if (const Failure failure = ParseRegFile(ReadBytes(file), hive)) {
    throw std::runtime_error(failure.reason);
  }
  return hive;
}

// Used while a key is still open, to tell whether an earlier batch has already reached the disk. A
// missing key and a missing value both give false.
bool FileHasValue(const std::string& file, const KeyPath& key, const std::string& name) {
  const HiveKey hive = ParseFile(file);
  const HiveKey* found = FindHiveKey(hive, key);
  return found != nullptr && found->FindValue(name) != nullptr;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// stray special bit fails the comparison too. A path that cannot be examined gives 0, which equals
// none of the modes expected here.
unsigned Mode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// The members are initialised in the order they are declared, and each path is built from the one
// before, so dir_ has to stay first and file_ last. Neither folder exists at the start: a test
// that plants a file makes folder_ itself, and the others leave that to the code under test.
class RegFileFixture : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string folder_ = dir_.file("config/zorbal");
  std::string file_ = folder_ + "/registry.reg";
};

// One accessor stores and closes, then a second one opens the same file, so the values compared
// have been through the text format and not just through memory.
TEST_F(RegFileFixture, EveryTypeSurvivesTheFile) {
  struct Planted {
    const char* name;
    std::uint32_t type;
    std::string data;
  };
  // The s suffix keeps embedded and trailing NULs: "a\0b\0"s is four bytes, where a plain literal
  // would stop after the first. The cases include data that does not fit its type, such as a
  // string with no terminator and a dword of two bytes, and these must come back unchanged too.
  const Planted planted[] = {
      {"Main", kRegSz, "Министерство образования\0"s},
      {"empty", kRegSz, "\0"s},
      {"inner NUL", kRegSz, "a\0b\0"s},
      {"no NUL", kRegSz, "ab"s},
      {"quotes", kRegSz, "\"C:\\x\\\"\0"s},
      {"line break", kRegSz, "a\r\nb\0"s},
      {"expand", kRegExpandSz, "%PATH%;Мир\0"s},
      {"multi", kRegMultiSz, "a\0бв\0\0"s},
      {"sex-student", kRegDword, "\xff\xff\xff\xff"s},
      {"short dword", kRegDword, "\1\2"s},
      {"binary", kRegBinary, std::string("\0\1\x7f\x80\xff"s) + std::string(100, '\x5a')},
      {"empty binary", kRegBinary, ""},
      {"qword", kRegQword, "\1\2\3\4\5\6\7\x08"s},
      {"none", kRegNone, "x"},
      {"own type", 0x7fffffffu, "\1\2"s},
      {"", kRegSz, "default\0"s},
  };
  {
    RegFileRegistryApi api(file_);
    RegKey key = RegKey::None;
    ASSERT_EQ(api.CreateKey(kCurrentUserKey, kKey, key).code, kErrorSuccess);
    for (const auto& p : planted)
      ASSERT_EQ(api.SetValue(key, p.name, p.type, p.data).code, kErrorSuccess);
    ASSERT_EQ(api.CloseKey(key).code, kErrorSuccess);
  }
  RegFileRegistryApi api(file_);
  RegKey key = RegKey::None;
  ASSERT_EQ(api.OpenKey(kCurrentUserKey, kKey, key).code, kErrorSuccess);
  for (const auto& p : planted) {
    SCOPED_TRACE(p.name);
    std::uint32_t type = 0;
    // The buffer has eight spare bytes filled with question marks, so a length reported too long
    // brings some of them into the comparison. For the two-byte dword the call is offered 10 bytes
    // and must set size to 2, to which the buffer is then cut.
    std::string data(p.data.size() + 8, '?');
    auto size = static_cast<std::uint32_t>(data.size());
    ASSERT_EQ(api.QueryValue(key, p.name, &type, data.data(), &size).code, kErrorSuccess);
    data.resize(size);
    EXPECT_EQ(type, p.type);
    EXPECT_EQ(data, p.data);
  }
  const std::string text = WrittenText(ReadBytes(file_));
  EXPECT_NE(text.find("\r\n[HKEY_CURRENT_USER\\software\\Zorbal]\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"Main\"=\"Министерство образования\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n\"sex-student\"=dword:ffffffff\r\n"), std::string::npos);
  // Strings are handed over as UTF-8 but their hex form holds UTF-16 with the low byte first: the
  // percent sign is 25,00, P is 50,00 and A is 41,00.
  EXPECT_NE(text.find("\r\n\"expand\"=hex(2):25,00,50,00,41,00,"), std::string::npos);
}

// Creating a key reaches the disk at once, unlike values, which wait for the close: the file is
// read here while the key is still open. Every folder made on the way is private to the user, the
// outer one included.
TEST_F(RegFileFixture, OpeningCreatesTheKeyInTheFileEmpty) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  EXPECT_EQ(WrittenText(ReadBytes(file_)),
            kHeader + "\r\n[HKEY_CURRENT_USER\\software\\Zorbal]\r\n\r\n"s);
  EXPECT_EQ(Mode(file_), 0600u);
  EXPECT_EQ(Mode(folder_), 0700u);
  EXPECT_EQ(Mode(dir_.file("config")), 0700u);
  EXPECT_EQ(Mode(file_ + ".lock"), 0600u);
  EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

// Not even the folder may appear, which also rules out a lock file, since that would stand in the
// same folder.
TEST_F(RegFileFixture, OpeningWithoutCreatingWritesNothing) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  EXPECT_FALSE(reg.OpenKey(kKey, false));
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(RegFileFixture, AnotherProgramsFileIsReadAndKeptWhole) {
  fs::create_directories(folder_);
  // Written as a person or another tool might: bare line feeds, a comment, blanks around the
  // equals sign, other spellings of the same key, and hex data continued over two lines. The bytes
  // 4d,00,41,00,49,00,00,00 are MAI with its terminator.
  const std::string original =
      "Windows Registry Editor Version 5.00\n"
      "; exported on another machine\n"
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\PageSetup]\n"
      "\"footer\"=\"&u&b&d\"\n"
      "  \"margin_top\" = dword:00000005\n"
      "\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\ZORBAL]\n"
      "@=\"default value\"\n"
      "\"MAIN\"=\"old heading\"\n"
      "\"vuz\"=hex(2):4d,00,\\\n"
      "   41,00,49,00,00,00\n"
      "\"sex-student\"=dword:00000001\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
      "\"kept\"=hex:00,01\n";
  WriteBytes(file_, original);
  // Parsed before the accessor touches the file. The test later makes the same changes to this
  // tree by hand, so the final comparison also covers the keys and values that nobody wrote to.
  HiveKey expected = ParseFile(file_);

  RegFileRegistryApi api(file_);
  {
    // There is no CloseKey in this block or the next: the end of the scope closes the key and
    // sends its values to the file.
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    EXPECT_EQ(reg.ReadString("main"), "old heading");
    EXPECT_EQ(reg.ReadString("Vuz"), "MAI");
    EXPECT_EQ(reg.ReadInteger("sex-student"), 1);
    reg.WriteString("Main", "new heading");
    reg.WriteInteger("type-group", 1);
  }
  {
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey("software\\Microsoft\\Internet Explorer\\PageSetup", true));
    reg.WriteString("margin_top", "0");
  }
  HiveKey& zorbal = CreateHiveKey(expected, {"HKEY_CURRENT_USER", "SOFTWARE", "ZORBAL"});
  // The parsed tree holds strings as they are in the registry, in UTF-16 with the low byte first
  // and a two-byte terminator, so the expected data is spelled out byte by byte. The name stays
  // MAIN although the program wrote Main, because an existing value keeps its spelling.
  zorbal.SetValue("MAIN", kRegSz, "n\0e\0w\0 \0h\0e\0a\0d\0i\0n\0g\0\0\0"s);
  zorbal.SetValue("type-group", kRegDword, "\1\0\0\0"s);
  // The value was a dword and is now a string, so a write replaces the type together with the
  // data.
  CreateHiveKey(expected,
            {"HKEY_CURRENT_USER", "Software", "Microsoft", "Internet Explorer", "PageSetup"})
      .SetValue("margin_top", kRegSz, "0\0\0\0"s);
  EXPECT_EQ(ParseFile(file_), expected);
  const std::string text = WrittenText(ReadBytes(file_));
  // Each key keeps the case it first had in the file: "Software" came first.
  EXPECT_NE(text.find("\r\n[HKEY_CURRENT_USER\\Software\\ZORBAL]\r\n@=\"default value\"\r\n"
                      "\"MAIN\"=\"new heading\"\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"kept\"=hex:00,01\r\n"),
            std::string::npos);
}

TEST_F(RegFileFixture, ReadsAUtf16FileAsTheRegistryEditorExportsIt) {
  fs::create_directories(folder_);
  const std::u16string text =
      u"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zorbal]\r\n"
      u"\"Main\"=\"Министерство\"\r\n\r\n";
  std::string bytes;
  // Splitting each unit by hand puts the low byte first whatever the host's byte order. The
  // leading U+FEFF becomes FF FE, the mark of a little-endian UTF-16 file.
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteBytes(file_, bytes);
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  EXPECT_EQ(reg.ReadString("Main"), "Министерство");
}

TEST_F(RegFileFixture, ACorruptFileIsKeptAsideAndTheSettingsStartAfreshWithOneNotice) {
  fs::create_directories(folder_);
  const std::string corrupt =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\software\\Zorbal]\r\n"
      "\"Main\"=\"heading\"\r\n"
      "\"Vuz\"=\"institute\"\r\n"
      "\"sex-student\"=dword:00000001\r\n"
      "\"type-group\"=dword:0000000x\r\n";
  WriteBytes(file_, corrupt);
  RegFileRegistryApi api(file_);
  {
    // The load step: the key opens empty, created afresh, and nothing raises.
    TRegistry reg(api);
    // The open succeeds because the bad file has already been moved away and a new one holds the
    // empty key. An absent string then reads as empty text.
    EXPECT_TRUE(reg.OpenKey(kKey, true));
    EXPECT_FALSE(reg.ValueExists("sex-student"));
    EXPECT_EQ(reg.ReadString("main"), "");
  }
  const std::vector<std::string> kept = KeptAside(folder_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(registry\.reg\.unreadable-\d{8}-\d{6})")))
      << kept[0];
  EXPECT_EQ(ReadBytes(folder_ + "/" + kept[0]), corrupt);
  // The notice names the kept copy as well as the line that could not be read. Taking it clears
  // it, so the next call returns an empty text, and a later store into the fresh file adds no new
  // one.
  EXPECT_EQ(api.TakeNotice(), "The settings file could not be read; it has been kept as " +
                                  folder_ + "/" + kept[0] + ", and the settings start afresh.\n" +
                                  file_ + ", line 7: unexpected text after the value");
  EXPECT_EQ(api.TakeNotice(), "");
  {
    TRegistry reg(api);
    reg.OpenKey(kKey, true);
    reg.WriteString("Main", "new");
    reg.CloseKey();
  }
  EXPECT_EQ(api.TakeNotice(), "");
  EXPECT_EQ(ReadBytes(folder_ + "/" + kept[0]), corrupt);
  const HiveKey hive = ParseFile(file_);
  const HiveKey* zorbal = FindHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal"});
  ASSERT_NE(zorbal, nullptr);
  // Just the value stored after the restart: nothing from the corrupt file has slipped into the
  // new one.
  EXPECT_EQ(zorbal->Values().size(), 1u);
}

// The open has already succeeded on a good file, so this works only if storing reads the file
// again and does not rely on what the open saw. The fresh settings lack the open key, which has to
// be created again before the value goes in.
TEST_F(RegFileFixture, AFileThatTurnsCorruptAfterTheOpenIsKeptAsideAtTheWrite) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  const std::string corrupt = kHeader + "junk\n"s;
  WriteBytes(file_, corrupt);
  reg.WriteInteger("sex-student", 1);
  reg.CloseKey();
  const std::vector<std::string> kept = KeptAside(folder_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(folder_ + "/" + kept[0]), corrupt);
  EXPECT_NE(api.TakeNotice().find(file_ + ", line 2: neither a [key], a value nor a comment"),
            std::string::npos);
  const HiveKey hive = ParseFile(file_);
  const HiveKey* zorbal = FindHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal"});
  ASSERT_NE(zorbal, nullptr);
  EXPECT_NE(zorbal->FindValue("sex-student"), nullptr);
}

// Where it cannot even be renamed, it is left alone and never written over.
TEST_F(RegFileFixture, ACorruptFileThatCannotBeKeptAsideIsNeverWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes into read-only folders";
  fs::create_directories(folder_);
  const std::string corrupt = kHeader + "junk\r\n"s;
  WriteBytes(file_, corrupt);
  // Made in advance because the folder turns read-only next. Otherwise the lock file could not be
  // created, and that failure would hide the one being tested.
  WriteBytes(file_ + ".lock", "");
  // Mode 0500 still lets the file be found and read, but a rename has to change the folder and is
  // therefore refused.
  ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
  RegFileRegistryApi api(file_);
  {
    TRegistry reg(api);
    EXPECT_FALSE(reg.OpenKey(kKey, true));
  }
  const std::string notice = api.TakeNotice();
  EXPECT_EQ(FirstLine(notice),
            "The settings file could not be read, nor kept aside, so no settings can be stored "
            "until it is repaired or removed.");
  // Both reasons are given: why the file could not be read, and why it could not be moved.
  EXPECT_NE(notice.find("\n" + file_ + ", line 2: neither a [key], a value nor a comment\n" +
                        file_ + ": Permission denied"),
            std::string::npos)
      << notice;
  {
    // The second attempt fails again and the write raises with the parser's reason, but no second
    // notice is queued, so the user is not told the same thing at every open.
    TRegistry reg(api);
    reg.OpenKey(kKey, true);
    EXPECT_EQ(Raised([&] { reg.WriteString("Main", "x"); }),
              "Failed to set data for 'Main'\n" + file_ +
                  ", line 2: neither a [key], a value nor a comment");
  }
  EXPECT_EQ(api.TakeNotice(), "");
  ::chmod(folder_.c_str(), 0700);
  EXPECT_EQ(ReadBytes(file_), corrupt);
  EXPECT_TRUE(KeptAside(folder_).empty());
}

// Twice in the same second: the second kept copy takes a name of its own.
TEST_F(RegFileFixture, AKeptCopyIsNeverOverwritten) {
  fs::create_directories(folder_);
  // Each pass has an accessor of its own, as a new start of the program would, and the second pass
  // writes its junk over the fresh file the first one made.
  for (const char* junk : {"first junk", "second junk"}) {
    WriteBytes(file_, junk);
    RegFileRegistryApi api(file_);
    TRegistry reg(api);
    EXPECT_TRUE(reg.OpenKey(kKey, true));
  }
  // Compares contents, not names, because the names depend on the clock. If one copy had replaced
  // the other, a text would be missing from the set.
  std::set<std::string> contents;
  for (const auto& name : KeptAside(folder_)) contents.insert(ReadBytes(folder_ + "/" + name));
  EXPECT_EQ(contents, (std::set<std::string>{"first junk", "second junk"}));
}

TEST_F(RegFileFixture, AFailedOpenFromAnOpenKeyKeepsItsReason) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  fs::remove(file_);
  // A folder in the file's place makes the next open fail for a reason that can be recognised in
  // the message later.
  fs::create_directory(file_);
  // The open fails and closes the key that was open; the reason must survive that.
  EXPECT_FALSE(reg.OpenKey("\\software\\Microsoft\\Internet Explorer\\Main", true));
  EXPECT_EQ(
      Raised([&] { reg.WriteString("Print_Background", "no"); }),
      "Failed to set data for 'Print_Background'\n" + file_ + ": a folder, not a regular file");
}

TEST_F(RegFileFixture, AFolderThatCannotBeMadeFailsTheOpenAndNamesItself) {
  // A plain file where a folder has to be makes creating config/zorbal fail. The message names the
  // folder that was wanted, and it surfaces at the write because the open itself just returns
  // false.
  WriteBytes(dir_.file("config"), "a file where the folder should be");
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  EXPECT_FALSE(reg.OpenKey(kKey, true));
  EXPECT_EQ(Raised([&] { reg.WriteString("Main", "x"); }),
            "Failed to set data for 'Main'\n" + folder_ + ": Not a directory");
}

// The key's writes reach the file at its close, all of them or none.
TEST_F(RegFileFixture, WritesThatCannotReachTheDiskFailTheCloseNamingTheFirstValue) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes into read-only folders";
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  reg.WriteString("Main", "stored");
  reg.CloseKey();
  const std::string before = ReadBytes(file_);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // Done after the key is open and the lock file exists, so the writes themselves still go
  // through. The new file cannot be created beside the old one, and that comes out at the close.
  ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
  reg.WriteString("Vuz", "lost");
  reg.WriteString("Main", "lost too");
  // Two values are lost but one is named: Vuz, the first of the batch, not Main, which was written
  // last.
  EXPECT_EQ(Raised([&] { reg.CloseKey(); }),
            "Failed to set data for 'Vuz'\n" + folder_ + ": Permission denied");
  ::chmod(folder_.c_str(), 0700);
  EXPECT_EQ(ReadBytes(file_), before);
  // The failed close leaves no temporary file. The lock file stays, as it does after a close that
  // works.
  EXPECT_EQ(Entries(folder_), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
  // The values that failed are not pretended to be there.
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_FALSE(reg.ValueExists("Vuz"));
  EXPECT_EQ(reg.ReadString("Main"), "stored");
}

// Left as it is, and refused as any settings that cannot be written.
TEST_F(RegFileFixture, AReadOnlySettingsFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which ignores the read-only bit";
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // The folder stays writable, and replacing a file by rename needs rights on the folder alone.
  // The system would therefore allow it, so the refusal has to come from a look at the file's own
  // permissions.
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  const std::string before = ReadBytes(file_);
  reg.WriteString("Main", "x");
  EXPECT_EQ(Raised([&] { reg.CloseKey(); }),
            "Failed to set data for 'Main'\n" + file_ + ": Permission denied");
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(Mode(file_), 0444u);
}

TEST_F(RegFileFixture, ACloseThatChangesNothingLeavesTheFileAlone) {
  {
    RegFileRegistryApi api(file_);
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Main", "same");
    reg.WriteInteger("sex-student", 1);
  }
  // An old time, so that a rewrite could not hide within the clock's resolution.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  // Together with the inode this covers both ways of writing: replacing the file would change the
  // inode, and rewriting it in place would change the time.
  ASSERT_EQ(::utimensat(AT_FDCWD, file_.c_str(), old, 0), 0);
  const std::string before = ReadBytes(file_);
  struct stat was {};
  ASSERT_EQ(::stat(file_.c_str(), &was), 0);

  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // A different spelling of the stored name with the same data counts as no change, and the bytes
  // compared below show that the old spelling stays.
  reg.WriteString("MAIN", "same");
  reg.WriteInteger("sex-student", 1);
  reg.CloseKey();
  struct stat is {};
  ASSERT_EQ(::stat(file_.c_str(), &is), 0);
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
}

TEST_F(RegFileFixture, AKeysWritesReachTheFileOnceAtItsClose) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  const std::string created = ReadBytes(file_);
  reg.WriteString("Main", "one");
  reg.WriteInteger("sex-student", 1);
  // Two values are pending here, yet the file still holds just the key that the open created.
  EXPECT_EQ(ReadBytes(file_), created);
  EXPECT_EQ(reg.ReadString("main"), "one");  // read back from the batch
  reg.CloseKey();
  const HiveKey hive = ParseFile(file_);
  const HiveKey* zorbal = FindHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal"});
  ASSERT_NE(zorbal, nullptr);
  EXPECT_EQ(zorbal->Values().size(), 2u);
  // Opening the next key ends the batch as well, and a relative path still finds its parent.
  ASSERT_TRUE(reg.OpenKey("software", true));
  reg.WriteString("in software", "x");
  // No leading backslash, so the path is taken from the key now open and leads to software\Zorbal.
  // The parent has to be used for that before it is closed, and closing it is what stores its
  // value, as the next check shows while the new key is open.
  ASSERT_TRUE(reg.OpenKey("Zorbal", true));
  EXPECT_TRUE(FileHasValue(file_, {"HKEY_CURRENT_USER", "software"}, "in software"));
  reg.WriteString("Vuz", "two");
  reg.CloseKey();
  EXPECT_TRUE(FileHasValue(file_, {"HKEY_CURRENT_USER", "software", "Zorbal"}, "Vuz"));
}

// What stood in the way of a fixed temporary name stops no write now.
TEST_F(RegFileFixture, AStaleTemporaryOfAnyKindDoesNotBlockTheClose) {
  // A folder, a link whose target does not exist, and a half-written file. Each would break a
  // writer that insisted on this one name, in a different way.
  const std::function<void(const std::string&)> stale[] = {
      [](const std::string& path) { fs::create_directory(path); },
      [&](const std::string& path) { fs::create_symlink(dir_.file("elsewhere"), path); },
      [](const std::string& path) { WriteBytes(path, "half a file"); },
  };
  for (const auto& make : stale) {
    // A folder of its own for every kind, so that one leftover cannot affect the next round. The
    // link alone points into the fixture's folder.
    TempDir dir;
    const std::string file = dir.file("zorbal/registry.reg");
    fs::create_directories(dir.file("zorbal"));
    make(file + ".tmp");
    RegFileRegistryApi api(file);
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Main", "stored");
    reg.CloseKey();
    EXPECT_NE(WrittenText(ReadBytes(file)).find("\"Main\"=\"stored\""), std::string::npos);
    // symlink_status looks at the link itself. Following it would report the dangling link as
    // missing although it is still there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(file + ".tmp")));
  }
}

// What a run killed in the middle of its close left goes at the next start, also when
// that run's close has nothing to write; anything else beside the file stays.
TEST_F(RegFileFixture, ALeftoverOfAKilledCloseGoesAtTheNextStartThoughNothingIsWritten) {
  {
    RegFileRegistryApi api(file_);
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Main", "kept");
  }
  struct stat was {};
  ASSERT_EQ(::stat(file_.c_str(), &was), 0);
  // The suffix here has six characters, the length mkstemp produces, and the one on the next line
  // has five. The first must be gone after the close and the second must stay.
  WriteBytes(file_ + ".tmp-k1ll3d", "half a file");
  WriteBytes(file_ + ".tmp-other", "not ours");

  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadString("Main"), "kept");
  reg.CloseKey();
  EXPECT_EQ(Entries(folder_),
            (std::set<std::string>{"registry.reg", "registry.reg.lock", "registry.reg.tmp-other"}));
  struct stat is {};
  ASSERT_EQ(::stat(file_.c_str(), &is), 0);
  EXPECT_EQ(is.st_ino, was.st_ino) << "not written";
}

// A FIFO, a link to a device, a folder: never read, never waited on, never moved or
// replaced; every open and write says what stands there, and the notice comes once.
TEST_F(RegFileFixture, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* kind;
  };
  // Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so code that
  // simply read the file would hang here and not just fail.
  const Case cases[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "a FIFO"},
      {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
       "a device"},
      {"folder", [](const std::string& path) { fs::create_directory(path); }, "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string folder = dir.file("zorbal");
    const std::string file = folder + "/registry.reg";
    fs::create_directories(folder);
    c.make(file);
    // The type of the entry itself, so for the device case this is a link, although the message
    // speaks of the device it leads to. Comparing it again at the end shows that the entry was not
    // replaced.
    const auto status = fs::symlink_status(file).type();
    RegFileRegistryApi api(file);
    const std::string why = file + ": " + c.kind + ", not a regular file";
    {
      TRegistry reg(api);
      EXPECT_FALSE(reg.OpenKey(kKey, true));
      EXPECT_EQ(reg.ReadString("main"), "");
    }
    EXPECT_EQ(api.TakeNotice(),
              "The settings file could not be read, and no settings can be stored while it is "
              "there.\n" +
                  why);
    {
      TRegistry reg(api);
      reg.OpenKey(kKey, true);
      EXPECT_EQ(Raised([&] { reg.WriteString("Main", "x"); }),
                "Failed to set data for 'Main'\n" + why);
    }
    EXPECT_EQ(api.TakeNotice(), "");
    EXPECT_EQ(fs::symlink_status(file).type(), status);
    EXPECT_TRUE(KeptAside(folder).empty());
  }
}

// An earlier version's UTF-8 file within the limit takes twice the room as UTF-16: a
// file over the limit would be set aside unread at the next start, so it is never written
// and the file read stays as it is.
TEST_F(RegFileFixture, SettingsThatWouldOutgrowTheLimitAreNotWritten) {
  fs::create_directories(folder_);
  // About 9.4 million letters fit within the limit of 16,777,216 bytes as UTF-8. At two bytes each
  // they come to 18,874,368, which is over it, so even one tiny new value cannot be stored.
  const std::string big = kHeader + "\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n\"text\"=\""s +
                          std::string(9u << 20, 'x') + "\"\r\n";
  WriteBytes(file_, big);
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey("Software\\Big", false));
  reg.WriteString("other", "x");
  const std::string raised = Raised([&] { reg.CloseKey(); });
  // The dot does not match a line break, so the path and the reason must share the second line.
  // The size pattern accepts 18 or 19 million bytes, which leaves room for the header and key
  // lines.
  EXPECT_TRUE(
      std::regex_match(raised, std::regex("Failed to set data for 'other'\n.*: the "
                                          "settings would take 1[89]\\d{6} bytes, "
                                          "more than a settings file may hold \\(16 MiB\\)")))
      << raised;
  // The path is checked by plain search, since characters in it could have a meaning in a pattern.
  // The match has to begin exactly where the first line ends, so the path opens the second line.
  EXPECT_EQ(raised.find("\n" + file_ + ": "), FirstLine(raised).size());
  EXPECT_EQ(ReadBytes(file_), big);
}

TEST_F(RegFileFixture, AFileTooLargeForSettingsIsKeptAsideUnread) {
  fs::create_directories(folder_);
  {
    // Sparse: it takes no room on disk, and reading it would fill memory for nothing.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // One byte over the limit, 16,777,217 in all, which is the figure the notice gives. A file of
    // exactly 16 MiB is not tried here.
    ASSERT_EQ(::ftruncate(fd, (16 << 20) + 1), 0);
    ::close(fd);
  }
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  EXPECT_TRUE(reg.OpenKey(kKey, true));
  const std::vector<std::string> kept = KeptAside(folder_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(fs::file_size(folder_ + "/" + kept[0]), (16u << 20) + 1);
  EXPECT_NE(api.TakeNotice().find(file_ +
                                  ": 16777217 bytes, more than a settings file may hold (16 MiB)"),
            std::string::npos);
}

TEST_F(RegFileFixture, AnotherCopyHoldingTheLockMakesTheWriteFailInTime) {
  // A short wait keeps the test quick, and the same figure appears in the message.
  RegFileRegistryApi api(file_, std::chrono::milliseconds(200));
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  const int fd = ::open((file_ + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // flock belongs to the opened file and not to the process, so this second descriptor shuts out
  // the accessor just as another running copy would. Closing it releases the lock.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The failure comes from the write and not from the close, since the lock is taken with the
  // first value of a batch. The key stays open, so the same write works once the lock is free.
  EXPECT_EQ(Raised([&] { reg.WriteString("Main", "x"); }),
            "Failed to set data for 'Main'\n" + file_ +
                ".lock: still locked by another running copy after 200 ms");
  ::close(fd);
  reg.WriteString("Main", "x");
}

TEST_F(RegFileFixture, TwoCopiesKeepEachOthersValues) {
  // Two accessors in one process can stand for two copies, because each opens the lock file for
  // itself. Both run on one thread, so the first must not write before the second has closed, or
  // it would wait for a lock nobody can release.
  RegFileRegistryApi first(file_);
  RegFileRegistryApi second(file_);
  TRegistry one(first);
  TRegistry two(second);
  ASSERT_TRUE(one.OpenKey(kKey, true));
  ASSERT_TRUE(two.OpenKey(kKey, true));
  // Each key's writes hold the lock until its close, so here they take turns; the first
  // copy read the key before the second one wrote.
  two.WriteString("student", "from the second");
  two.WriteString("Main", "second");
  two.CloseKey();
  // The first copy opened its key before the other stored anything. Its batch has to start from
  // the file as it is now, or the value student would be lost when the file is replaced.
  one.WriteString("group", "from the first");
  one.WriteString("main", "first");  // the later write of the same value wins
  one.CloseKey();

  RegFileRegistryApi third(file_);
  TRegistry reg(third);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadString("student"), "from the second");
  EXPECT_EQ(reg.ReadString("group"), "from the first");
  EXPECT_EQ(reg.ReadString("Main"), "first");
}

TEST_F(RegFileFixture, AKeyRemovedByAnotherProgramComesBackWithTheNextWrite) {
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // Replaces the whole file behind the open key. The next batch has to take the new contents,
  // create its own key again and leave the other program's key in place.
  WriteBytes(file_, kHeader + "\r\n[HKEY_CURRENT_USER\\other]\r\n\"x\"=\"y\"\r\n"s);
  reg.WriteString("Main", "back");
  reg.CloseKey();
  const HiveKey hive = ParseFile(file_);
  ASSERT_NE(FindHiveKey(hive, {"HKEY_CURRENT_USER", "other"}), nullptr);
  const HiveKey* zorbal = FindHiveKey(hive, {"HKEY_CURRENT_USER", "software", "Zorbal"});
  ASSERT_NE(zorbal, nullptr);
  EXPECT_NE(zorbal->FindValue("Main"), nullptr);
}

TEST_F(RegFileFixture, ALinkedSettingsFileStaysALink) {
  fs::create_directories(folder_);
  const std::string target = dir_.file("dotfiles.reg");
  // An empty file counts as settings with nothing in them, not as a corrupt file, so it is not set
  // aside.
  WriteBytes(target, "");
  fs::create_symlink(target, file_);
  RegFileRegistryApi api(file_);
  TRegistry reg(api);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  reg.WriteString("Main", "x");
  reg.CloseKey();
  // A rename onto the link's own path would put a regular file in its place, so the replacement
  // has to happen where the link leads.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_NE(WrittenText(ReadBytes(target)).find("\"Main\"=\"x\""), std::string::npos);
}

// ---- where the settings file lives --------------------------------------------------

class ScopedEnvironment {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object, as a literal
  // does. The old value is copied before the change because setenv may invalidate what getenv
  // returned. A null value removes the variable.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts the old value back, or removes the variable again if there was none, so that one case
  // does not leak into the next or into other tests.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after someone else had set it.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  // Empty when the variable was not set, which is different from being set to an empty text.
  std::optional<std::string> old_;
};

TEST(RegFilePathTest, FollowsTheXdgConfigFolder) {
  struct Case {
    const char* config;
    const char* home;
    const char* expected;
  };
  // An unset, empty or relative XDG_CONFIG_HOME falls back to .config under HOME, and a trailing
  // slash is not doubled in the result.
  const Case cases[] = {
      {"/xdg", "/home/u", "/xdg/zorbal/registry.reg"},
      {"/xdg/", "/home/u", "/xdg/zorbal/registry.reg"},
      {nullptr, "/home/u", "/home/u/.config/zorbal/registry.reg"},
      {"", "/home/u", "/home/u/.config/zorbal/registry.reg"},
      {"relative/config", "/home/u", "/home/u/.config/zorbal/registry.reg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "(unset)");
    // Both guards live for one pass of the loop and are undone in reverse order at its end, so
    // each case starts from the real environment.
    ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(DefaultRegFilePath(), c.expected);
  }
}

}  // namespace
