#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/LineStops.h"

namespace {

using line_stops::Way;

struct Marked {
  std::vector<std::uint64_t> stops, lfs, breaks;
  explicit Marked(std::size_t size)
      : stops((size + 63) / 64, ~std::uint64_t{0}),  // stale bits that marking must clear
        lfs(stops),
        breaks(stops) {}
  line_stops::Marks marks() { return {stops.data(), lfs.data(), breaks.data()}; }
  bool operator==(const Marked&) const = default;
};

// The marks byte by byte, as their definition reads.
Marked Model(const std::string& bytes) {
  Marked model(bytes.size());
  std::fill(model.stops.begin(), model.stops.end(), 0);
  std::fill(model.lfs.begin(), model.lfs.end(), 0);
  std::fill(model.breaks.begin(), model.breaks.end(), 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const char byte = bytes[i];
    const bool lf = byte == '\n', cr = byte == '\r', ctrlZ = byte == 26;
    if (lf || cr || ctrlZ) model.stops[i / 64] |= bit;
    if (lf) model.lfs[i / 64] |= bit;
    const bool afterCr = i > 0 && bytes[i - 1] == '\r';
    if ((lf && !afterCr) || (afterCr && !lf) || ctrlZ) model.breaks[i / 64] |= bit;
  }
  return model;
}

// Every way this processor has gives the model's marks, for every length around the
// 64-byte words and 16- and 32-byte vectors, with the stops on every edge.
TEST(LineStops, EveryWayMarksAsTheModelDoes) {
  std::mt19937 random(7);
  const char alphabet[] = {'\r', '\n', 26, 'a', '\0', '\x8D', '\x8A', 'z'};
  std::vector<std::string> inputs;
  for (std::size_t size = 0; size <= 260; ++size) {
    std::string bytes(size, 'x');
    for (char& byte : bytes) byte = alphabet[random() % sizeof alphabet];
    inputs.push_back(bytes);
    std::string lines;  // CR LF lines, the run the marks are for
    while (lines.size() < size) lines += std::string(random() % 70, 'l') + "\r\n";
    inputs.push_back(lines.substr(0, size));
  }
  for (const Way way : {Way::Plain, Way::Sse2, Way::Avx2}) {
    if (!line_stops::Available(way)) continue;
    for (const std::string& bytes : inputs) {
      SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)) + ", " +
                   std::to_string(bytes.size()) + " bytes");
      Marked marked(bytes.size());
      line_stops::MarkBy(way, bytes.data(), bytes.size(), marked.marks());
      EXPECT_TRUE(marked == Model(bytes));
    }
  }
}

}  // namespace
