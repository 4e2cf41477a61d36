// The settings key's two steps against the Linux store: the store step writes each of its
// fourteen values through to disk (lock, re-read, atomic replace), the load step reads
// the file once. This is what closing and starting the window cost.

#include <benchmark/benchmark.h>

#include <string>

#include "Scratch.h"
#include "platform/registry/TRegistry.h"
#include "platform/registry/store/StoreRegistryApi.h"

namespace {

constexpr const char* kKey = "software\\Zorbal";
constexpr const char* kTexts[] = {"Main",  "Vuz",    "Depart", "name", "remark", "student",
                                  "group", "prepod", "sity",   "year", "variant"};
constexpr const char* kIndexes[] = {"sex-student", "type-group", "sex-prepod"};

void StoreStep(RegistryApi& api) {
  TRegistry registry(api);
  registry.OpenKey(kKey, true);
  for (const char* name : kTexts) registry.WriteString(name, "Министерство образования");
  for (const char* name : kIndexes) registry.WriteInteger(name, 1);
  registry.CloseKey();
}

void BM_StoreStep(benchmark::State& state) {
  Scratch scratch;
  StoreRegistryApi api(scratch.file("registry.reg"));
  for (auto _ : state) StoreStep(api);
}
BENCHMARK(BM_StoreStep)->Unit(benchmark::kMillisecond);

void BM_LoadStep(benchmark::State& state) {
  Scratch scratch;
  StoreRegistryApi api(scratch.file("registry.reg"));
  StoreStep(api);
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
