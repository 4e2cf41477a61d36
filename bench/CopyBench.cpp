// The Save command's copy (Reset, Eof/line/WriteLn until the end, CloseFile) of a
// 64 MiB working file, once of 100-byte CR LF lines and once of a single line, each
// round paired with its floors in the same folder: a plain 64 KiB read/write loop of
// the same bytes and cp itself. The time shown is the Save copy's mean; "vs_read_write"
// and "vs_cp" are the median of its rounds over each floor's median (the machine may
// be busy with other work, which medians ride out better than totals). Peak memory is each copy run
// once in a process of its own (copy-probe, which prints its VmHWM): "peak_MiB" for the Save copy,
// "floor_peak_MiB" for the read/write loop.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "SaveCopy.h"
#include "Scratch.h"

extern char** environ;

namespace {

constexpr std::size_t kFileSize = 64 * 1024 * 1024;

std::string ShortLines() {
  std::string line(98, 'x');
  line += "\r\n";
  std::string file;
  file.reserve(kFileSize);
  while (file.size() + line.size() <= kFileSize) file += line;
  return file;
}

std::string OneLine() { return std::string(kFileSize - 2, 'y') + "\r\n"; }

void WriteFile(const std::string& path, const std::string& bytes) {
  TextFile file;
  file.Rewrite(path);
  file.CloseFile();
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
}

// Runs `argv` to its end, its output going to `output` (or nowhere).
void Run(const char* const* argv, const char* output = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (error != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    std::abort();
}

// The peak memory in MiB of one copy by copy-probe in `mode`.
double PeakMiB(const Scratch& scratch, const char* mode, const std::string& source,
               const std::string& target) {
  const std::string report = scratch.file("peak.txt");
  const char* const probe[] = {COPY_PROBE, mode, source.c_str(), target.c_str(), nullptr};
  Run(probe, report.c_str());
  double kib = 0;
  if (!(std::ifstream(report) >> kib)) std::abort();
  return kib / 1024;
}

using Clock = std::chrono::steady_clock;

template <typename Copy>
double Seconds(Copy copy) {
  const auto start = Clock::now();
  copy();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_SaveCopy(benchmark::State& state, std::string (*makeFile)()) {
  Scratch scratch;
  const std::string source = scratch.file("temp.html");
  const std::string saveTarget = scratch.file("save.html");
  const std::string plainTarget = scratch.file("plain.html");
  const std::string cpTarget = scratch.file("cp.html");
  const std::string bytes = makeFile();
  WriteFile(source, bytes);
  const char* const cp[] = {"/bin/cp", source.c_str(), cpTarget.c_str(), nullptr};

  // Each copy overwrites its own target of the round before, and the three take turns
  // at going first, so that none pays for another's dirty pages more often.
  std::vector<double> save, plain, cpTimes;
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t turn = 0; turn < 3; ++turn) {
      switch ((turn + round) % 3) {
        case 0:
          save.push_back(Seconds([&] { SaveCopy(source, saveTarget); }));
          state.SetIterationTime(save.back());
          break;
        case 1:
          plain.push_back(Seconds([&] { PlainCopy(source, plainTarget); }));
          break;
        default:
          cpTimes.push_back(Seconds([&] { Run(cp); }));
      }
    }
    ++round;
  }

  state.counters["peak_MiB"] = PeakMiB(scratch, "save", source, saveTarget);
  state.counters["floor_peak_MiB"] = PeakMiB(scratch, "plain", source, plainTarget);
  state.counters["read_write_ms"] = Median(plain) * 1e3;
  state.counters["cp_ms"] = Median(cpTimes) * 1e3;
  state.counters["vs_read_write"] = Median(save) / Median(plain);
  state.counters["vs_cp"] = Median(save) / Median(cpTimes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(BM_SaveCopy, short_lines, &ShortLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_SaveCopy, one_line, &OneLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
