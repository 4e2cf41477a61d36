// WriteTitlePage into memory: the document itself, without any file.

#include <benchmark/benchmark.h>

#include "platform/rtl/StringTextOutput.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

using testing_support::TypicalFields;

namespace {

void Run(benchmark::State& state, const TTitlePageFields& fields) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    StringTextOutput out;
    WriteTitlePage(fields, out);
    bytes = out.Bytes().size();
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["document_bytes"] = static_cast<double>(bytes);
}

void BM_WriteTitlePage_Typical(benchmark::State& state) { Run(state, TypicalFields()); }
BENCHMARK(BM_WriteTitlePage_Typical);

// One field of 1 MiB of Cyrillic (every character a two-byte UTF-8 sequence).
void BM_WriteTitlePage_OneMiBField(benchmark::State& state) {
  TTitlePageFields fields = TypicalFields();
  fields.Heading.clear();
  while (fields.Heading.size() < (std::size_t{1} << 20)) fields.Heading += "Заголовок ";
  Run(state, fields);
}
BENCHMARK(BM_WriteTitlePage_OneMiBField);

}  // namespace
