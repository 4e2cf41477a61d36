// The settings file as the Windows registry editor sees it: a file the program wrote is
// imported by Wine's regedit (in the Russian locale scripts/wine-run sets, in the
// project's own prefix) and exported back, and every value comes back as it was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/rtl/Process.h"
#include "platform/rtl/Utf16.h"
#include "support/TempDir.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

// Wine names the host's root Z:.
std::string WindowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

// One run of a Windows program through scripts/wine-run; its output is kept for the
// failure message.
void RunUnderWine(const std::vector<std::string>& arguments, const TempDir& dir) {
  std::vector<std::string> argv = {ZORBAL_WINE_RUN};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ProcessOptions options;
  options.outputFile = dir.file("wine.log");
  // A first run makes the prefix, which takes a while on a loaded machine.
  options.timeLimit = std::chrono::minutes(3);
  const ProcessResult result = RunProcess(argv, options);
  ASSERT_EQ(result.ending, ProcessResult::Ending::Exited) << ReadBytes(options.outputFile);
  ASSERT_EQ(result.code, 0) << ReadBytes(options.outputFile);
}

// String data as text, so that a failure shows what the editor made of it.
std::string Readable(const std::string& data) {
  std::string text;
  if (!Utf16LeToUtf8(data, text, IllFormed::Fail)) return "(not UTF-16) " + data;
  return text;
}

const HiveKey& KeyOf(const HiveKey& hive, const std::string& path) {
  const HiveKey* key = FindHiveKey(hive, SplitKeyPath(path));
  if (key == nullptr) throw std::runtime_error("no key " + path);
  return *key;
}

HiveKey Parsed(const std::string& bytes) {
  HiveKey hive;
  if (const Failure failure = ParseRegFile(bytes, hive)) throw std::runtime_error(failure.reason);
  return hive;
}

TEST(RegFileRegeditTest, WhatTheProgramWritesTheRegistryEditorImportsExactly) {
  TempDir dir;
  const std::string file = dir.file("zorbal/registry.reg");
  // A key of this run's own, so the prefix's other users and runs meet nothing of it.
  const std::string key = "Software\\ZorbalTests\\Regedit-" + std::to_string(::getpid());
  {
    RegFileRegistryApi api(file);
    TRegistry reg(api);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("Main", "Министерство науки и высшего образования Российской Федерации");
    reg.WriteString("quotes", "\"Ёлкина\" Анна Сергеевна, \"ООО \"Рога\"\"");
    reg.WriteString("backslashes", "C:\\Документы\\отчёт\\");
    // Outside Windows-1251, the code page the registry editor would read an unmarked file
    // in: Latin, Greek, Chinese and a character outside the BMP.
    reg.WriteString("outside", "ñ ğ Ω 中文 😀");
    reg.WriteString("Имя значения", "значение");
    reg.WriteString("empty", "");
    reg.WriteString("", "по умолчанию");
    reg.WriteInteger("sex-student", 1);
    reg.WriteInteger("sex-prepod", -1);
    reg.CloseKey();
  }
  const std::string exported = dir.file("exported.reg");
  const std::string registryKey = "HKEY_CURRENT_USER\\" + key;
  RunUnderWine({"regedit", "/S", WindowsPath(file)}, dir);
  if (HasFatalFailure()) return;
  RunUnderWine({"regedit", "/E", WindowsPath(exported), registryKey}, dir);
  RunUnderWine({"reg", "delete", "HKCU\\" + key, "/f"}, dir);
  if (HasFatalFailure()) return;

  const HiveKey written = Parsed(ReadBytes(file));
  const HiveKey back = Parsed(ReadBytes(exported));
  const HiveKey& sent = KeyOf(written, registryKey);
  const HiveKey& received = KeyOf(back, registryKey);
  ASSERT_EQ(sent.Values().size(), 9u);
  // The editor exports a key's values in an order of its own.
  EXPECT_EQ(received.Values().size(), sent.Values().size());
  for (const HiveValue& value : sent.Values()) {
    SCOPED_TRACE(value.name);
    const HiveValue* found = received.FindValue(value.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, value.name);
    EXPECT_EQ(found->type, value.type);
    EXPECT_EQ(Readable(found->data), Readable(value.data));
  }
}

}  // namespace
