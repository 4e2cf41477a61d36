// zorbal-render on one 10 MB field against its floor: iconv turning the same text from
// UTF-8 into Windows-1251, the plainest program that does the same encoding work. Both
// run as whole processes, paired round by round. "vs_iconv" is the renderer's total time
// over iconv's; "peak_vs_input" the renderer's peak resident memory over the size of its
// input file (the goals: at most 2 and 2.5).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scratch.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds;
  long peakKiB;
};

Run Spawn(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::abort();
  return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

void BM_RenderTenMegabyteField(benchmark::State& state) {
  Scratch scratch;
  // Cyrillic, as the fields are: two bytes a letter in UTF-8, one in Windows-1251.
  std::string text;
  const std::string phrase = "Пример текста поля ";
  while (text.size() < 10'000'000) text += phrase;
  const std::string json = scratch.file("field.json");
  const std::string plain = scratch.file("field.txt");
  std::ofstream(json, std::ios::binary) << "{\"WorkName\": \"" << text << "\"}";
  std::ofstream(plain, std::ios::binary) << text;
  const double inputKiB = static_cast<double>(std::filesystem::file_size(json)) / 1024.0;

  double render = 0, iconv = 0;
  long peak = 0;
  for (auto _ : state) {
    const Run page = Spawn({ZORBAL_RENDER, json, "-o", scratch.file("page.html")});
    const Run floor = Spawn({"iconv", "-f", "UTF-8", "-t", "CP1251", plain, "-o",
                             scratch.file("plain.cp1251")});
    render += page.seconds;
    iconv += floor.seconds;
    peak = std::max(peak, page.peakKiB);
    state.SetIterationTime(page.seconds);
  }
  state.counters["vs_iconv"] = render / iconv;
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  state.counters["peak_vs_input"] = static_cast<double>(peak) / inputKiB;
}
BENCHMARK(BM_RenderTenMegabyteField)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
