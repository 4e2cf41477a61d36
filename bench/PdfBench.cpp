// The PDF export (WritePdf: the copy with the print sheet, a private profile, the browser
// run, the check and the rename) against its floor: the same headless browser run
// directly on the same prepared file, each round paired in the same run. The time shown
// is the export's; "vs_browser_alone" is its total over the floor's total (goal: <= 1.2).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Scratch.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfWriter.h"
#include "pdf/PrintSheet.h"
#include "platform/rtl/Process.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

using testing_support::TypicalFields;

namespace {

using Clock = std::chrono::steady_clock;

void BM_PdfExport(benchmark::State& state) {
  const std::optional<std::string> browser = FindBrowser(SystemBrowserPlaces());
  if (!browser) {
    state.SkipWithError("no Chromium-family browser installed");
    return;
  }
  Scratch scratch;
  StringTextOutput memory;
  WriteTitlePage(TypicalFields(), memory);
  const std::string document = memory.Take();
  // The floor's input: the page as the browser needs it, written once beforehand.
  const std::string page = scratch.file("page.html");
  std::ofstream(page, std::ios::binary) << WithPrintSheet(document);

  double exportSeconds = 0, floorSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    WritePdf(document, scratch.file("export.pdf"));
    const auto middle = Clock::now();
    // Plainly: the same switches that matter, a fresh profile as the export has one, and
    // the output straight at the target.
    std::vector<std::string> argv = {
        *browser,
        "--headless",
        "--disable-gpu",
        "--no-pdf-header-footer",
        "--user-data-dir=" + scratch.file("profile") + std::to_string(round++),
        "--print-to-pdf=" + scratch.file("floor.pdf")};
    if (::geteuid() == 0) argv.push_back("--no-sandbox");
    argv.push_back("file://" + page);
    ProcessOptions options;
    options.outputFile = scratch.file("floor.log");
    options.timeLimit = std::chrono::seconds(60);
    if (RunProcess(argv, options).ending != ProcessResult::Ending::Exited) std::abort();
    const auto end = Clock::now();

    const double seconds = std::chrono::duration<double>(middle - start).count();
    exportSeconds += seconds;
    floorSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["browser_alone_ms"] = floorSeconds / rounds * 1e3;
  state.counters["vs_browser_alone"] = floorSeconds > 0 ? exportSeconds / floorSeconds : 0;
}
// Each round starts two browsers: a handful of rounds says enough.
BENCHMARK(BM_PdfExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
