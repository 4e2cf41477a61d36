// The working file's whole path (open, 115 lines, close) against the least a
// program can do to put the same bytes into a file: one open, write and close.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scratch.h"
#include "platform/rtl/StringTextOutput.h"
#include "platform/rtl/TextFile.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

using testing_support::TypicalFields;

namespace fs = std::filesystem;

namespace {

void RawWrite(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
}

using Clock = std::chrono::steady_clock;

// Rewrite, WriteTitlePage (115 WriteLn) and CloseFile, as the Create command
// does, each round paired with one raw open-write-close of the same bytes in
// the same folder. The time shown is the working file's; "vs_raw_write" is its
// total over the raw writes' total.
void BM_WorkingFile(benchmark::State& state) {
  Scratch scratch;
  const std::string path = scratch.file("temp.html");
  const std::string rawPath = scratch.file("raw.html");
  const TTitlePageFields fields = TypicalFields();
  StringTextOutput memory;
  WriteTitlePage(fields, memory);
  const std::string bytes = memory.Take();

  double textFileSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    TextFile file;
    file.Rewrite(path);
    WriteTitlePage(fields, file);
    file.CloseFile();
    const auto middle = Clock::now();
    RawWrite(rawPath, bytes);
    const auto end = Clock::now();

    const double seconds = std::chrono::duration<double>(middle - start).count();
    textFileSeconds += seconds;
    rawSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["raw_write_us"] = rawSeconds / rounds * 1e6;
  state.counters["vs_raw_write"] = rawSeconds > 0 ? textFileSeconds / rawSeconds : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WorkingFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
