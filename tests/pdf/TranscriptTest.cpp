// The PDF writer's client against what a real browser says: a transcript of the pipe
// recorded from Chromium in the Linux runs (the stand-in between the client and the real
// browser), played back to the same client by the stand-in. Under Wine, where no real
// browser runs, the kept transcript drives the Windows client, so that it is tested against
// a real browser's answers; a client that says anything else than it said then is named.
//
// The kept transcript, data/typical.transcript, is recorded anew, whenever the client, the
// document or its print sheet changes, by running the record test with
// ZORBAL_RECORD_TRANSCRIPT=$PWD/tests/pdf/data/typical.transcript set, from the checkout, as an
// ordinary user (as root the browser, and so the recorder, runs under an id of its own):
//   build/linux-asan/tests/zorbal_tests --gtest_filter='DevToolsTranscript.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pdf/FindBrowser.h"
#include "pdf/PdfPrinter.h"
#include "pdf/PdfWriter.h"
#include "pdf/WholePdf.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PathOf;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::StandInBrowser;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

const std::string kKept = ZORBAL_PDF_DATA "/typical.transcript";

// The two pages of the transcript: the typical one, in the browser's first target, and
// another in a context of its own.
std::vector<std::string> Documents() {
  std::vector<std::string> documents;
  for (const char* name : {"Отчёт по практике", "Курсовая работа"}) {
    TTitlePageFields fields = TypicalFields();
    fields.WorkName = name;
    StringTextOutput out;
    WriteTitlePage(fields, out);
    documents.push_back(out.Bytes());
  }
  return documents;
}

// The PDFs of the two pages through one browser, the stand-in in `mode`; what failed, if
// anything, in `failure`.
std::vector<std::string> Printed(const std::string& mode, std::string& failure) {
  const ScopedEnvironment standIn("ZORBAL_STANDIN", mode);
  PdfOptions options;
  options.browser = StandInBrowser();
  std::vector<std::string> pdfs;
  try {
    PdfPrinter printer(options);
    for (const std::string& document : Documents()) pdfs.push_back(printer.Print(document));
  } catch (const Exception& e) {
    failure = e.Message();
  }
  return pdfs;
}

TEST(DevToolsTranscript, TheKeptOnePlaysBackToTheClientAsRecorded) {
  ASSERT_TRUE(fs::exists(PathOf(kKept))) << kKept;
  const ScopedEnvironment transcript("ZORBAL_STANDIN_TRANSCRIPT", kKept);
  std::string failure;
  const std::vector<std::string> pdfs = Printed("replay", failure);
  ASSERT_EQ(failure, "") << "re-record " << kKept << " if the client was meant to change";
  ASSERT_EQ(pdfs.size(), 2u);
  for (const std::string& pdf : pdfs) EXPECT_TRUE(IsWholePdf(pdf));
  EXPECT_NE(pdfs[0], pdfs[1]);
}

// The play-back is a check, not a script: a client that strays from the transcript is told
// where.
TEST(DevToolsTranscript, AClientThatSaysSomethingElseIsToldWhere) {
  TempDir folder;
  std::string changed = ReadBytes(PathOf(kKept));
  const std::string asked = "\"method\":\"Page.enable\"";
  const std::size_t at = changed.find(asked);
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, asked.size(), "\"method\":\"Page.disable\"");
  const std::string transcript = folder.file("changed.transcript");
  WriteBytes(PathOf(transcript), changed);
  const ScopedEnvironment played("ZORBAL_STANDIN_TRANSCRIPT", transcript);
  std::string failure;
  const std::vector<std::string> pdfs = Printed("replay", failure);
  EXPECT_NE(failure.find("does not match the transcript"), std::string::npos)
      << failure << " / " << pdfs.size() << " PDFs";
}

#ifndef _WIN32
TEST(DevToolsTranscript, OneRecordedFromTheRealBrowserPlaysBackTheSamePdfs) {
  const std::optional<std::string> browser = FindBrowser(SystemBrowserPlaces());
  ASSERT_TRUE(browser) << "no Chromium-family browser installed";
  TempDir folder;
  // As root the browser, and so the stand-in before it, runs under an id of its own.
  fs::permissions(folder.path(), fs::perms::all);
  const char* keep = std::getenv("ZORBAL_RECORD_TRANSCRIPT");
  const std::string recorded = keep && *keep ? keep : folder.file("recorded.transcript");
  std::string failure;
  std::vector<std::string> live;
  {
    const ScopedEnvironment real("ZORBAL_STANDIN_BROWSER", *browser);
    const ScopedEnvironment transcript("ZORBAL_STANDIN_TRANSCRIPT", recorded);
    live = Printed("record", failure);
  }
  ASSERT_EQ(failure, "");
  ASSERT_EQ(live.size(), 2u);

  const ScopedEnvironment transcript("ZORBAL_STANDIN_TRANSCRIPT", recorded);
  const std::vector<std::string> played = Printed("replay", failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(played, live);
}
#endif

}  // namespace
