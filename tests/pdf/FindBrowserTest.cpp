// Finding the browser: the user's choice first, then the system's own places in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pdf/FindBrowser.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
#endif

namespace fs = std::filesystem;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteProgram;

namespace {

// Most tests here fill a BrowserPlaces by hand, with files in a temporary folder, and check which
// path FindBrowser picks from it. The others set environment variables, call SystemBrowserPlaces
// and check what it puts into the same struct, without searching. The first test runs on both
// platforms. After it, one half is built for POSIX, where names are looked up along a PATH, and
// the other for Windows, where registry entries and install folders are used.
TEST(FindBrowser, TheUsersChoiceComesFirstAsItIsAndNothingFoundIsNone) {
  TempDir folder;
  BrowserPlaces places;
  EXPECT_EQ(FindBrowser(places), std::nullopt);
  places.chosen = folder.file("не существует");
  EXPECT_EQ(FindBrowser(places), places.chosen) << "a wrong choice fails when it starts";
}

#ifndef _WIN32

// Names are the outer loop and folders the inner one: two/chromium beats one/google-chrome
// although "one" stands earlier in the path.
TEST(FindBrowser, OnPathEachNameInEveryFolderBeforeTheNextNameAndNoRelativeFolder) {
  TempDir folder;
  const std::string first = folder.path().string() + "/one";
  const std::string second = folder.path().string() + "/two";
  WriteProgram(folder, "two/chromium");
  WriteProgram(folder, "one/google-chrome");
  WriteProgram(folder, "one/chromium-data");                                // not a name that counts
  // Its name is the second one wanted, so a search that only asked whether the path exists would
  // return it once two/chromium is gone.
  fs::create_directories(folder.path() / "one" / "chromium-browser");  // a folder, not a program
  WriteBytes(folder.path() / "one" / "microsoft-edge-stable", "not executable");

  BrowserPlaces places;
  places.names = {"chromium", "chromium-browser", "google-chrome", "microsoft-edge-stable"};
  places.path = first + ":" + second;
  EXPECT_EQ(FindBrowser(places), second + "/chromium");

  // Now the first name is nowhere and the second matches only a folder, so the search gets as far
  // as the third, google-chrome.
  fs::remove(folder.path() / "two" / "chromium");
  EXPECT_EQ(FindBrowser(places), first + "/google-chrome");

  // The current folder holds the working file: a PATH entry pointing there is passed over.
  const testing_support::CurrentDirectory inside(folder.path() / "one");
  // An empty entry means the current folder on POSIX, just as "." does. Both would lead to the
  // google-chrome that lies in this folder, so finding nothing shows that they were skipped.
  places.path = ":.:one";
  EXPECT_EQ(FindBrowser(places), std::nullopt);
}

TEST(FindBrowser, TheSystemsPlacesAreTheVariableThenPathWithChromiumFirst) {
  // Both variables must be set before SystemBrowserPlaces is called, since it reads them at that
  // moment.
  const ScopedEnvironment chosen("ZORBAL_BROWSER", "/opt/b");
  const ScopedEnvironment path("PATH", "/usr/bin:/bin");
  const BrowserPlaces places = SystemBrowserPlaces();
  EXPECT_EQ(places.chosen, "/opt/b");
  EXPECT_EQ(places.path, "/usr/bin:/bin");
  EXPECT_EQ(places.names,
            (std::vector<std::string>{"chromium", "chromium-browser", "google-chrome-stable",
                                      "google-chrome", "microsoft-edge-stable"}));
}

#else

// App Paths entries below a key of the test's own, in the real registry, under HKCU and
// HKLM alike; removed again at the end.
class AppPaths {
 public:
  // Clearing at the start removes what a killed run may have left, which would otherwise count as
  // entries. Two tests giving the same name would share one key and delete each other's entries.
  explicit AppPaths(const char* test) : key_(L"Software\\ZorbalTests\\" + Widen(test)) { Clear(); }
  ~AppPaths() { Clear(); }
  // A copy would delete the keys in its destructor while the original still needs them.
  AppPaths(const AppPaths&) = delete;
  AppPaths& operator=(const AppPaths&) = delete;

  std::string Key() const { return Narrow(key_); }
  // Writes the default value of the program's subkey. An existing subkey is opened rather than
  // refused, so a second call for the same root and program replaces the value.
  void Set(HKEY root, const char* program, const std::wstring& value, DWORD type = REG_SZ) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, (key_ + L"\\" + Widen(program)).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null: a value of 3 characters is passed as
    // (3 + 1) * 2 = 8.
    RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

 private:
  void Clear() {
    // The results are ignored because the key need not exist under either root, as on a first run.
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
  }
  std::wstring key_;
};

// Entries are added from the weakest to the strongest, so each new expectation has to overtake the
// previous winner, which is still in place.
TEST(FindBrowser, AppPathsOfEdgeThenChromeUserBeforeMachineThenTheInstallFolders) {
  TempDir folder;
  AppPaths entries("FindBrowserOrder");
  const std::string machineEdge = WriteProgram(folder, "Edge машины\\msedge.exe");
  const std::string userEdge = WriteProgram(folder, "Edge пользователя\\msedge.exe");
  const std::string chrome = WriteProgram(folder, "Chrome\\chrome.exe");
  const std::string installed = WriteProgram(folder, "Program Files\\Microsoft\\Edge\\msedge.exe");

  BrowserPlaces places;
  places.appPathsKey = entries.Key();
  places.names = {"msedge.exe", "chrome.exe"};
  // The first install path names no file, so the list has to be walked on to the second.
  places.installed = {folder.file("нет\\msedge.exe"), installed};
  EXPECT_EQ(FindBrowser(places), installed) << "no entries: the install folders";

  // An entry whose file is gone counts for nothing.
  entries.Set(HKEY_LOCAL_MACHINE, "msedge.exe", Widen(folder.file("удалён\\msedge.exe")));
  entries.Set(HKEY_CURRENT_USER, "chrome.exe", L"\"" + Widen(chrome) + L"\"");
  EXPECT_EQ(FindBrowser(places), chrome) << "quoted, as installers write it";

  // This replaces the stale machine entry. The machine's Edge now beats the user's Chrome, so the
  // program's name weighs more than the root it is registered under.
  entries.Set(HKEY_LOCAL_MACHINE, "msedge.exe", Widen(machineEdge));
  EXPECT_EQ(FindBrowser(places), machineEdge) << "Edge before Chrome";

  // A REG_EXPAND_SZ entry is expanded.
  const ScopedEnvironment expanded("ZORBAL_TEST_EDGE", userEdge);
  // The type matters: the value holds only the variable's name in percent signs, which is no path
  // until expanded. The machine's Edge entry is still valid here and loses to this one.
  entries.Set(HKEY_CURRENT_USER, "msedge.exe", L"%ZORBAL_TEST_EDGE%", REG_EXPAND_SZ);
  EXPECT_EQ(FindBrowser(places), userEdge) << "the user's own entry first";
}

TEST(FindBrowser, TheSystemsPlacesAreTheVariableAppPathsAndTheProgramFolders) {
  const ScopedEnvironment chosen("ZORBAL_BROWSER", "C:\\b\\msedge.exe");
  const ScopedEnvironment x86("ProgramFiles(x86)", "C:\\Program Files (x86)");
  const BrowserPlaces places = SystemBrowserPlaces();
  EXPECT_EQ(places.chosen, "C:\\b\\msedge.exe");
  EXPECT_EQ(places.appPathsKey, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths");
  EXPECT_EQ(places.names, (std::vector<std::string>{"msedge.exe", "chrome.exe"}));
  // Stops the test before front(), which is undefined on an empty vector.
  ASSERT_FALSE(places.installed.empty());
  EXPECT_EQ(places.installed.front(),
            "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe");
}

#endif

}  // namespace
