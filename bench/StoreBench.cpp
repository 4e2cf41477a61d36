// The settings key's two steps against the Linux settings file, each paired in the same
// round with its floor, the least a program can do for the same result on the same file:
// - the load step (a start: open, three indexes, eleven texts, close) against reading the
//   file as text and finding the one key in it;
// - the store step (a close: open, eleven texts, three indexes, close) against the same
//   reading, then replacing the file safely: a temporary file, fsync, rename over the
//   file, fsync of the folder. The close reads the file only when another program has
//   changed it since the start; BM_StoreStepAfterAnotherWrite is that case.
// Each runs on the typical file (the program's key alone) and on files that hold other
// programs' keys as well, 100 KB and 1 MB (7,000 keys), so the ratios show whether the
// cost grows with the file's size or faster. "vs_floor" is the step's total over the
// floor's total.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "Scratch.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/rtl/Utf16.h"

using namespace std::string_literals;

namespace {

constexpr const char* kKey = "software\\Zorbal";
constexpr const char* kTexts[] = {"Main",  "Vuz",    "Depart", "name", "remark", "student",
                                  "group", "prepod", "sity",   "year", "variant"};
constexpr const char* kIndexes[] = {"sex-student", "type-group", "sex-prepod"};
void StoreStep(RegistryApi& api, int round) {
  TRegistry registry(api);
  registry.OpenKey(kKey, true);
  // A changed value each round, so that every step has something to write.
  for (const char* name : kTexts) {
    registry.WriteString(name, "Министерство образования " + std::to_string(round % 10));
  }
  for (const char* name : kIndexes) registry.WriteInteger(name, 1);
  registry.CloseKey();
}

void LoadStep(RegistryApi& api) {
  TRegistry registry(api);
  registry.OpenKey(kKey, true);
  for (const char* name : kIndexes) {
    if (registry.ValueExists(name)) benchmark::DoNotOptimize(registry.ReadInteger(name));
  }
  for (const char* name : kTexts) benchmark::DoNotOptimize(registry.ReadString(name));
  registry.CloseKey();
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  char buffer[65536];
  ssize_t done;
  while ((done = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, done);
  ::close(fd);
  return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::close(fd) != 0) {
    std::abort();
  }
}

// The plainest reading that finds the key: the whole file, its text decoded, and a
// search of that text. The bytes read are what the close's floor writes back.
std::string ReadAndFindTheKey(const std::string& path) {
  std::string bytes = ReadWhole(path);
  std::string text;
  if (!Utf16LeToUtf8(std::string_view(bytes).substr(2), text, IllFormed::Fail) ||
      text.find("\\Zorbal]\r\n") == std::string::npos) {
    std::abort();
  }
  return bytes;
}

// The plainest safe replace: temporary file, fsync, rename, fsync of the folder.
void AtomicReplace(const std::string& folder, const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    std::abort();
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) std::abort();
  ::close(dir);
}

// Other programs' keys, as a user's exported settings hold them: `keys` of them, about
// 150 bytes each, with the program's own key among them. "Software" comes in two
// spellings that fold alike; the texts are Cyrillic, as the program's are.
std::string OtherProgramsFile(int keys) {
  std::string text = "Windows Registry Editor Version 5.00\r\n";
  for (int i = 0; i < keys; ++i) {
    if (i == keys / 2) text += "\r\n[HKEY_CURRENT_USER\\software\\Zorbal]\r\n";
    const std::string n = std::to_string(i);
    text += std::string("\r\n[HKEY_CURRENT_USER\\") + (i % 3 ? "Software" : "SOFTWARE") +
            "\\Vendor " + std::to_string(i % 97) + "\\App " + n + "]\r\n";
    text += i % 5 ? "\"Путь\"=\"Программа " + n + "\"\r\n" : "\"Count\"=dword:00000001\r\n"s;
  }
  text += "\r\n";
  std::string units;
  Utf8ToUtf16Le(text, units, IllFormed::Fail);
  return "\xFF\xFE" + units;
}

// The file a benchmark runs on, as the program leaves it after a close.
void PutFile(const std::string& file, int otherKeys) {
  if (otherKeys > 0) WriteWhole(file, OtherProgramsFile(otherKeys));
  RegFileRegistryApi api(file);
  StoreStep(api, 0);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void Report(benchmark::State& state, const std::string& file, double stepSeconds,
            double floorSeconds) {
  const double rounds = static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(ReadWhole(file).size());
  state.counters["floor_ms"] = floorSeconds / rounds * 1e3;
  state.counters["vs_floor"] = floorSeconds > 0 ? stepSeconds / floorSeconds : 0;
}

// A start: a fresh accessor over the file, as a new process has, and the load step.
void BM_LoadStep(benchmark::State& state) {
  Scratch scratch;
  const std::string file = scratch.file("registry.reg");
  PutFile(file, static_cast<int>(state.range(0)));

  double stepSeconds = 0, floorSeconds = 0;
  std::unique_ptr<RegFileRegistryApi> previous;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto api = std::make_unique<RegFileRegistryApi>(file);
    LoadStep(*api);
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(ReadAndFindTheKey(file));
    const auto end = Clock::now();
    // Freed outside the times: a start keeps its reading until the program ends.
    previous = std::move(api);

    stepSeconds += Seconds(start, middle);
    floorSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, middle));
  }
  Report(state, file, stepSeconds, floorSeconds);
}

// A close: the store step through the accessor the start used, over a file of its own;
// the floor reads, finds and replaces a copy of the same file in the same folder. With
// `changedMeanwhile`, another program has touched the file since the accessor last read
// or wrote it (untimed), so the close must read it again.
void StoreRounds(benchmark::State& state, bool changedMeanwhile) {
  Scratch scratch;
  const std::string file = scratch.file("registry.reg");
  const std::string floorFile = scratch.file("floor.reg");
  PutFile(file, static_cast<int>(state.range(0)));
  WriteWhole(floorFile, ReadWhole(file));
  RegFileRegistryApi api(file);
  LoadStep(api);

  double stepSeconds = 0, floorSeconds = 0;
  int round = 1;
  for (auto _ : state) {
    if (changedMeanwhile && ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0) != 0) std::abort();
    const auto start = Clock::now();
    StoreStep(api, round++);
    const auto middle = Clock::now();
    AtomicReplace(scratch.file(""), floorFile, ReadAndFindTheKey(floorFile));
    const auto end = Clock::now();

    stepSeconds += Seconds(start, middle);
    floorSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, middle));
  }
  Report(state, file, stepSeconds, floorSeconds);
}

void BM_StoreStep(benchmark::State& state) { StoreRounds(state, false); }
void BM_StoreStepAfterAnotherWrite(benchmark::State& state) { StoreRounds(state, true); }

// The program's key alone; about 100 KB; about 1 MB.
void Files(benchmark::internal::Benchmark* b) {
  b->ArgName("other_keys")->Arg(0)->Arg(700)->Arg(7000);
}

BENCHMARK(BM_LoadStep)->Apply(Files)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStep)->Apply(Files)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStepAfterAnotherWrite)
    ->Apply(Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
