// The settings key's two steps against the Linux settings file. The store step (open, eleven
// texts, three indexes, close) is what closing the window costs; its floor is the least
// a program can do to replace the same file safely: write a temporary file, fsync it,
// rename it over the file and fsync the folder. The load step reads the file once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Scratch.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"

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

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  char buffer[4096];
  ssize_t done;
  while ((done = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, done);
  ::close(fd);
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

using Clock = std::chrono::steady_clock;

// Each round pairs one store step with one plain atomic replace of the file that step
// leaves, in the same folder. The time shown is the store step's; "vs_atomic_replace" is
// its total over the replaces' total.
void BM_StoreStep(benchmark::State& state) {
  Scratch scratch;
  const std::string file = scratch.file("registry.reg");
  const std::string floorFile = scratch.file("floor.reg");
  RegFileRegistryApi api(file);
  StoreStep(api, 0);
  const std::string bytes = ReadWhole(file);

  double storeSeconds = 0, floorSeconds = 0;
  int round = 1;
  for (auto _ : state) {
    const auto start = Clock::now();
    StoreStep(api, round++);
    const auto middle = Clock::now();
    AtomicReplace(scratch.file(""), floorFile, bytes);
    const auto end = Clock::now();

    const double seconds = std::chrono::duration<double>(middle - start).count();
    storeSeconds += seconds;
    floorSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["atomic_replace_ms"] = floorSeconds / rounds * 1e3;
  state.counters["vs_atomic_replace"] = floorSeconds > 0 ? storeSeconds / floorSeconds : 0;
}
BENCHMARK(BM_StoreStep)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadStep(benchmark::State& state) {
  Scratch scratch;
  RegFileRegistryApi api(scratch.file("registry.reg"));
  StoreStep(api, 0);
  for (auto _ : state) {
    TRegistry registry(api);
    registry.OpenKey(kKey, true);
    for (const char* name : kIndexes) {
      if (registry.ValueExists(name)) benchmark::DoNotOptimize(registry.ReadInteger(name));
    }
    for (const char* name : kTexts) benchmark::DoNotOptimize(registry.ReadString(name));
    registry.CloseKey();
  }
}
BENCHMARK(BM_LoadStep)->Unit(benchmark::kMicrosecond);

}  // namespace
