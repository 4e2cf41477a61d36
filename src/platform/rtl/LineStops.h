#pragma once
// Internal to LineReader: where a buffer's line stops stand, one bit per byte, so that a
// line is found by a bit scan, not by a loop whose end the processor cannot foresee.
// Bit i % 64 of word i / 64 stands for byte i, up to the word that holds the last byte;
// the bits past the last byte are clear.

#include <cstddef>
#include <cstdint>

namespace line_stops {

struct Marks {
  std::uint64_t* stops;  // at LF, CR and byte 26
  std::uint64_t* lfs;    // at LF
  // Where a run of CR LF lines breaks: at an LF without its CR before it, at the byte
  // after a CR that is no LF, at a byte 26. A CR that is the last byte waits for the
  // next buffer, so it makes no break (the run holds whole lines only, so it ends
  // before that line all the same).
  std::uint64_t* breaks;
};

// Marks bytes[0, size) the fastest way this processor allows.
void Mark(const char* bytes, std::size_t size, const Marks& marks);

// The ways there are, all with the same result, for the tests that compare them.
enum class Way { Plain, Sse2, Avx2 };
bool Available(Way way);
void MarkBy(Way way, const char* bytes, std::size_t size, const Marks& marks);

}  // namespace line_stops
