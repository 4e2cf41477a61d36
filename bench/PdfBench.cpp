// The PDF export against its floors, each measured in the same run:
//
// - one PDF (WritePdf: the browser started, the page served over its pipe, the PDF back,
//   checked and renamed into place) against the same headless browser printing the same
//   page on its own with --print-to-pdf, as the same user with the same sandbox (as root:
//   under the browser's id, never --no-sandbox) and the same socket filter;
//   "vs_print_to_pdf" is its total over the floor's (goal: <= 1.15);
// - a batch of 10 and of 100 pages through one browser (PdfPrinter) against one PDF;
//   "vs_one_pdf" (goals: <= 3 for 10, <= 25 for 100), and the memory of the browser's
//   processes after the first page and after the last ("rss_first_mb", "rss_last_mb").

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Scratch.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfPrinter.h"
#include "pdf/PdfWriter.h"
#include "pdf/PrintSheet.h"
#include "platform/rtl/Process.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

using testing_support::TypicalFields;

namespace {

using Clock = std::chrono::steady_clock;

std::string Document(int number) {
  TTitlePageFields fields = TypicalFields();
  if (number > 0) fields.Performer = "Студент " + std::to_string(number);
  return TitlePageBytes(fields);
}

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// The plain way: the browser prints the page file itself, as the program's user (as root,
// under a reserved id of the browser's, in a folder of that id), with the same filter.
double PrintToPdfAlone(const std::string& browser, const std::string& page, int round) {
  const pdf_files::BrowserUser user;
  const pdf_files::BrowserFolder folder(user);
  std::vector<std::string> argv = {browser,
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-pdf-header-footer",
                                   "--no-first-run",
                                   "--user-data-dir=" + folder.Profile() + std::to_string(round),
                                   "--print-to-pdf=" + folder.Own() + "/floor.pdf",
                                   "file://" + page};
  ProcessOptions options;
  options.environment = folder.Environment();
  options.userId = user.User();
  options.groupId = user.Group();
  options.noNetwork = true;
  options.timeLimit = std::chrono::seconds(60);
  const auto start = Clock::now();
  if (RunProcess(argv, options).ending != ProcessResult::Ending::Exited) std::abort();
  return Seconds(Clock::now() - start);
}

void BM_PdfExport(benchmark::State& state) {
  const std::optional<std::string> browser = FindBrowser(SystemBrowserPlaces());
  if (!browser) {
    state.SkipWithError("no Chromium-family browser installed");
    return;
  }
  Scratch scratch;
  const std::string document = Document(0);
  // The floor's input: the page as the browser needs it, written once beforehand, where
  // the browser's own id may read it.
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
  const std::string page = scratch.file("page.html");
  std::ofstream(page, std::ios::binary) << WithPrintSheet(document);
  std::filesystem::permissions(page, std::filesystem::perms::all);

  double exportSeconds = 0, floorSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    WritePdf(document, scratch.file("export.pdf"));
    const double seconds = Seconds(Clock::now() - start);
    exportSeconds += seconds;
    floorSeconds += PrintToPdfAlone(*browser, page, round++);
    state.SetIterationTime(seconds);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["print_to_pdf_ms"] = floorSeconds / rounds * 1e3;
  state.counters["vs_print_to_pdf"] = floorSeconds > 0 ? exportSeconds / floorSeconds : 0;
}
// Each round starts two browsers: a handful of rounds says enough.
BENCHMARK(BM_PdfExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The resident memory of every process below this one, in megabytes.
double DescendantsRss() {
  std::map<long, long> parents;
  std::map<long, double> rss;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    long parent = 0;
    double kilobytes = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("PPid:", 0) == 0) parent = std::stol(line.substr(5));
      if (line.rfind("VmRSS:", 0) == 0) kilobytes = std::stod(line.substr(6));
    }
    parents[std::stol(name)] = parent;
    rss[std::stol(name)] = kilobytes;
  }
  double total = 0;
  const long self = ::getpid();
  for (const auto& [pid, kilobytes] : rss) {
    for (long up = parents[pid]; up > 1; up = parents.count(up) ? parents[up] : 0) {
      if (up == self) {
        total += kilobytes;
        break;
      }
    }
  }
  return total / 1024;
}

void BM_PdfBatch(benchmark::State& state) {
  if (!FindBrowser(SystemBrowserPlaces())) {
    state.SkipWithError("no Chromium-family browser installed");
    return;
  }
  const int pages = static_cast<int>(state.range(0));
  std::vector<std::string> documents;
  for (int page = 1; page <= pages; ++page) documents.push_back(Document(page));
  double batchSeconds = 0, oneSeconds = 0, first = 0, last = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      PdfPrinter printer;
      for (int page = 0; page < pages; ++page) {
        benchmark::DoNotOptimize(printer.Print(documents[static_cast<std::size_t>(page)]));
        if (page == 0) first = DescendantsRss();
      }
      last = DescendantsRss();
    }
    const double seconds = Seconds(Clock::now() - start);
    batchSeconds += seconds;
    const auto one = Clock::now();
    benchmark::DoNotOptimize(PdfOf(documents.front()));
    oneSeconds += Seconds(Clock::now() - one);
    state.SetIterationTime(seconds);
  }
  state.counters["one_pdf_ms"] = oneSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["vs_one_pdf"] = oneSeconds > 0 ? batchSeconds / oneSeconds : 0;
  state.counters["rss_first_mb"] = first;
  state.counters["rss_last_mb"] = last;
}
BENCHMARK(BM_PdfBatch)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
