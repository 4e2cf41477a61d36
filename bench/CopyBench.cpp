// The Save command's copy (Reset, Eof/CopyLn until the end, CloseFile, as Button4Click
// does it once the dialog has given a path) of a working file of 1, 64 and 256 MiB, once
// of 100-byte CR LF lines and once of a single line, each round paired with its floor in
// the same folder: the same bytes moved by a plain 64 KiB read/write loop. The time shown
// is the Save copy's mean; "vs_read_write" is the median of its rounds over the floor's
// median (the machine may be busy with other work, which medians ride out better than
// totals). "peak_KiB" and "floor_peak_KiB": the memory each copy added to the process at
// its peak (the resident peak, reset before the copy, over what was resident before it),
// which stays at about the buffers' size however large the file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Scratch.h"
#include "platform/rtl/TextFile.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

void SaveCopy(const std::string& from, const std::string& to) {
  TextFile Source;
  Source.Reset(from);
  TextFile Target;
  Target.Rewrite(to);
  while (!Source.Eof()) Source.CopyLn(Target);
  Target.CloseFile();
  Source.CloseFile();
}

// What cp does without its extras: 64 KiB at a time, every call checked.
void PlainCopy(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in < 0 || out < 0) std::abort();
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) std::abort();
    if (got == 0) break;
    if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::abort();
  }
  if (::close(out) != 0 || ::close(in) != 0) std::abort();
}

void WriteAll(int fd, const std::string& bytes) {
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
}

// A file of `size` bytes written a block at a time, so that the benchmark's own memory
// stays small beside the copies it measures.
enum class Lines { Short, One };
void WriteFile(const std::string& path, std::size_t size, Lines lines) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (lines == Lines::Short) {
    const std::string line = std::string(98, 'x') + "\r\n";
    std::string block;
    while (block.size() + line.size() <= kMiB) block += line;
    for (std::size_t left = size / line.size(); left > 0;) {
      const std::size_t taken = std::min(left, block.size() / line.size());
      WriteAll(fd, block.substr(0, taken * line.size()));
      left -= taken;
    }
  } else {
    const std::string block(kMiB, 'y');
    for (std::size_t left = size - 2; left > 0;) {
      const std::size_t taken = std::min(left, block.size());
      WriteAll(fd, block.substr(0, taken));
      left -= taken;
    }
    WriteAll(fd, "\r\n");
  }
  if (::close(fd) != 0) std::abort();
}

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  std::abort();
}

// The memory `copy` adds to the process at its peak, in KiB.
template <typename Copy>
double AddedPeakKiB(Copy copy) {
  // The memory earlier rounds freed goes back to the system first, so that the copy's
  // own buffers show; 5 resets the process's resident peak to what is resident now.
  ::malloc_trim(0);
  if (!(std::ofstream("/proc/self/clear_refs") << "5")) std::abort();
  const long before = StatusKiB("VmRSS:");
  copy();
  return static_cast<double>(StatusKiB("VmHWM:") - before);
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

void BM_SaveCopy(benchmark::State& state, Lines lines) {
  Scratch scratch;
  const std::string source = scratch.file("temp.html");
  const std::string saveTarget = scratch.file("save.html");
  const std::string plainTarget = scratch.file("plain.html");
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
  WriteFile(source, size, lines);

  // Each copy overwrites its own target of the round before, and the two take turns at
  // going first, so that neither pays for the other's dirty pages more often.
  std::vector<double> save, plain;
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t turn = 0; turn < 2; ++turn) {
      if ((turn + round) % 2 == 0) {
        save.push_back(Seconds([&] { SaveCopy(source, saveTarget); }));
        state.SetIterationTime(save.back());
      } else {
        plain.push_back(Seconds([&] { PlainCopy(source, plainTarget); }));
      }
    }
    ++round;
  }

  state.counters["peak_KiB"] = AddedPeakKiB([&] { SaveCopy(source, saveTarget); });
  state.counters["floor_peak_KiB"] = AddedPeakKiB([&] { PlainCopy(source, plainTarget); });
  state.counters["read_write_ms"] = Median(plain) * 1e3;
  state.counters["vs_read_write"] = Median(save) / Median(plain);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK_CAPTURE(BM_SaveCopy, short_lines, Lines::Short)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(64)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_SaveCopy, one_line, Lines::One)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(64)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
