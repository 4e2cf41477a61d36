// The print button: the browser's page-setup values as before, then the print-ready PDF
// of the working file as it is on disk, written as temp.pdf beside it and opened in the
// system's viewer. By the stand-in browser (chosen through ZORBAL_BROWSER, as a user
// would) on both platforms, and on Linux by the real one as well.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Form1Window.h"
#include "pdf/FindBrowser.h"
#include "pdf/PrintSheet.h"
#include "platform/registry/RegistryApi.h"
#include "platform/rtl/FileApi.h"
#include "support/StandIn.h"

namespace fs = std::filesystem;
using testing_support::NamesIn;
using testing_support::PermissionsIgnored;
using testing_support::ReadBytes;
using testing_support::RegistryValue;
using testing_support::ScopedEnvironment;
using testing_support::StandInRecord;
using testing_support::SetReadOnly;
using testing_support::StandInBrowser;
using testing_support::StringData;
using testing_support::Utf8;
using testing_support::WriteBytes;

namespace {

constexpr const char* kPageSetup = "software\\Microsoft\\Internet Explorer\\PageSetup";
constexpr const char* kMain = "software\\Microsoft\\Internet Explorer\\Main";
const std::string kOlderPdf = "%PDF-1.4 an older print";

// Another program's handle on a file, as a PDF viewer (reading) or an editor (writing)
// keeps one: shared for reading only, closed when the object goes.
class HeldFile {
 public:
  HeldFile(const fs::path& file, file_api::Access access) {
    file_api::NativeHandle handle = file_api::kNoHandle;
    EXPECT_EQ(file_api::Open(Utf8(file), access, handle).code, 0) << file;
    handle_.reset(handle);
  }

 private:
  file_api::FileHandle handle_;
};

class PrintButton : public Form1Window {
 protected:
  fs::path In(const char* name) const { return folder.path() / name; }
  void Create() {
    ASSERT_TRUE(User(*Form1->Button3).Click());
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    ASSERT_TRUE(Form1->Button5->Enabled());
  }
  void Print() { ASSERT_TRUE(User(*Form1->Button5).Click()); }
  // What the program handed to the system's "open", after the working file that the
  // Create command shows.
  std::vector<std::string> OpenedAfterCreate() const {
    std::vector<std::string> opened = platform.ShellOpens();
    EXPECT_FALSE(opened.empty());
    if (!opened.empty()) opened.erase(opened.begin());
    return opened;
  }
  void ExpectPageSetupWritten() {
    EXPECT_EQ(Registry().Get(kMain, "Print_Background"), (RegistryValue{kRegSz, StringData("no")}));
    EXPECT_EQ(Registry().Get(kPageSetup, "margin_top"), (RegistryValue{kRegSz, StringData("0")}));
  }

  StandInRecord records_;
  const std::string& record_ = records_.file;
  ScopedEnvironment browser_{"ZORBAL_BROWSER", StandInBrowser()};
};

TEST_F(PrintButton, WritesTheValuesThenThePdfOfTheWorkingFileAsTempPdfAndOpensIt) {
  Create();
  // Changed behind the program's back after the Create: the PDF is of what the disk holds.
  const std::string onDisk = "<html><style>p{}</style>на диске</html>\r\n";
  WriteBytes(In("temp.html"), onDisk);
  Print();

  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  ExpectPageSetupWritten();
  EXPECT_EQ(ReadBytes(In("temp.pdf")).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(ReadBytes(record_ + ".page"), ForPrint(onDisk, Form1->Edit7->Text()));
  EXPECT_EQ(ReadBytes(In("temp.html")), onDisk) << "never changed";
  EXPECT_EQ(OpenedAfterCreate(), std::vector<std::string>{"temp.pdf"});
  EXPECT_EQ(platform.WaitCursorChanges(), (std::vector<bool>{true, false}));

  // Each press replaces it, and leaves nothing else behind.
  WriteBytes(In("temp.pdf"), kOlderPdf);
  Print();
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_NE(ReadBytes(In("temp.pdf")), kOlderPdf);
  EXPECT_EQ(OpenedAfterCreate(), (std::vector<std::string>{"temp.pdf", "temp.pdf"}));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"temp.html", "temp.pdf"}));
}

// Every failure of the PDF after the values: they stay written, the box says why, an
// earlier temp.pdf keeps its content, and nothing is opened.
struct FailureCase {
  const char* name;
  const char* mode;     // what the stand-in does; nullptr: no browser on the machine
  bool readOnlyFolder;  // the current folder, once the working file is there
  const char* message;  // a part of the error box's text
};

class PrintButtonFailure : public PrintButton, public testing::WithParamInterface<FailureCase> {};

TEST_P(PrintButtonFailure, LeavesTheValuesWrittenAndAnEarlierPdfAsItWas) {
  const FailureCase& row = GetParam();
  if (row.readOnlyFolder && PermissionsIgnored(folder.path())) {
    GTEST_SKIP() << "read-only folders bind no one here";
  }
#ifdef _WIN32
  // A folder's read-only attribute binds no one on Windows, and Wine keeps no access
  // lists to deny it by (the replacement's own test takes a folder that refuses).
  if (row.readOnlyFolder) GTEST_SKIP() << "no folder here refuses new files";
#endif
  const ScopedEnvironment mode("ZORBAL_STANDIN", row.mode ? row.mode : "pdf");
  // A machine with no browser: nothing chosen, nothing on PATH; under Wine the registry
  // and the program folders of the test prefix hold none.
  std::optional<ScopedEnvironment> noChoice, emptyPath;
  if (!row.mode) {
    noChoice.emplace("ZORBAL_BROWSER", std::nullopt);
    emptyPath.emplace("PATH", records_.folder.file("empty"));
  }
  Create();
  WriteBytes(In("temp.pdf"), kOlderPdf);
  if (row.readOnlyFolder) SetReadOnly(folder.path(), true);
  Print();
  if (row.readOnlyFolder) SetReadOnly(folder.path(), false);

  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find(row.message), std::string::npos) << Errors()[0];
  ExpectPageSetupWritten();
  EXPECT_EQ(ReadBytes(In("temp.pdf")), kOlderPdf);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"temp.html", "temp.pdf"}));
  EXPECT_EQ(OpenedAfterCreate(), std::vector<std::string>{});
  EXPECT_EQ(platform.WaitCursorChanges(), (std::vector<bool>{true, false})) << "and back";
  EXPECT_TRUE(Form1->Button5->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintButtonFailure,
    testing::Values(
        // In the words of printing, not of a save.
        FailureCase{"NoBrowser", nullptr, false,
                    "Для печати нужен браузер Chromium, Google Chrome или Microsoft Edge, а ни "
                    "один из них не найден. Установите любой из них, и печать заработает"},
        FailureCase{"BrowserFails", "fail:5", false, "завершился с кодом 5"},
        FailureCase{"NoPdfWritten", "nothing", false, "не записал PDF"},
        FailureCase{"ReadOnlyFolder", "pdf", true, "File access denied"}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

// Held by a viewer, temp.pdf cannot be replaced on Windows: the next name that none holds
// is written and opened instead, and the held files keep their content. On Linux a
// rename replaces a file that is open, so temp.pdf it is (the viewer reloads it).
struct HeldCase {
  const char* name;
  std::vector<std::pair<const char*, file_api::Access>> held;
  const char* windowsName;
};

class PrintButtonHeld : public PrintButton, public testing::WithParamInterface<HeldCase> {};

TEST_P(PrintButtonHeld, WritesAndOpensTheNextNameThatNoneHolds) {
  const HeldCase& row = GetParam();
  Create();
  std::vector<std::unique_ptr<HeldFile>> holders;
  for (const auto& [name, access] : row.held) {
    WriteBytes(In(name), kOlderPdf);
    holders.push_back(std::make_unique<HeldFile>(In(name), access));
  }
  // What a holder for writing leaves there (it opened the file anew).
  std::vector<std::string> before;
  for (const auto& held : row.held) before.push_back(ReadBytes(In(held.first)));
  Print();
  holders.clear();

  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  ExpectPageSetupWritten();
#ifdef _WIN32
  const std::string written = row.windowsName;
  for (std::size_t i = 0; i < row.held.size(); ++i)
    EXPECT_EQ(ReadBytes(In(row.held[i].first)), before[i]) << row.held[i].first;
#else
  const std::string written = "temp.pdf";
#endif
  EXPECT_EQ(ReadBytes(In(written.c_str())).rfind("%PDF-1.4\n% stand-in", 0), 0u) << written;
  EXPECT_EQ(OpenedAfterCreate(), std::vector<std::string>{written});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintButtonHeld,
    testing::Values(HeldCase{"ByAViewer", {{"temp.pdf", file_api::Access::Read}}, "temp-2.pdf"},
                    HeldCase{"ForWritingAndTheNextByAViewer",
                             {{"temp.pdf", file_api::Access::Write},
                              {"temp-2.pdf", file_api::Access::Read}},
                             "temp-3.pdf"}),
    [](const testing::TestParamInfo<HeldCase>& row) { return row.param.name; });

#ifndef _WIN32
// The real browser: what the viewer is given is the page on one A4 sheet.
TEST_F(PrintButton, WithTheMachinesBrowserOpensAOnePageA4Pdf) {
  const ScopedEnvironment machines("ZORBAL_BROWSER", std::nullopt);
  ASSERT_TRUE(FindBrowser(SystemBrowserPlaces())) << "no Chromium-family browser installed";
  Create();
  Print();
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  ASSERT_EQ(OpenedAfterCreate(), std::vector<std::string>{"temp.pdf"});
  const std::string info = records_.folder.file("info.txt");
  // Both paths are the test's own temporary ones, with no quotes in them.
  const std::string command = "pdfinfo '" + Utf8(In("temp.pdf")) + "' > '" + info + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string said = ReadBytes(info);
  EXPECT_NE(said.find("Pages:           1\n"), std::string::npos) << said;
  EXPECT_NE(said.find("594.96 x 841.92 pts (A4)"), std::string::npos) << said;
}
#endif

}  // namespace
