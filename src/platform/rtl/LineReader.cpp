#include "platform/rtl/LineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr char kLf = LineReader::kLf;
constexpr char kCr = LineReader::kCr;
constexpr char kCtrlZ = LineReader::kCtrlZ;

bool IsLineStop(char byte) { return byte == kLf || byte == kCr || byte == kCtrlZ; }

// Sets bit i % 64 of words[i / 64] for each LF, CR and byte 26 at bytes[i], and clears
// the others, up to the word that holds bytes[size - 1]. One pass over the buffer with
// no decision in it, 64 bytes at a time where SSE2 is there (every x86-64): a line is
// then found by a bit scan, not by a loop whose end the processor cannot foresee.
void MarkLineStops(const char* bytes, std::size_t size, std::uint64_t* words) {
  std::size_t done = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8(kLf);
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (; size - done >= 64; done += 64) {
    std::uint64_t word = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done) + part);
      const __m128i stops =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
                       _mm_cmpeq_epi8(chunk, ctrlZ));
      word |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(stops))} << (16 * part);
    }
    words[done / 64] = word;
  }
#endif
  for (; done < size; done += 64) {
    std::uint64_t word = 0;
    const std::size_t count = std::min<std::size_t>(64, size - done);
    for (std::size_t bit = 0; bit < count; ++bit) {
      if (IsLineStop(bytes[done + bit])) word |= std::uint64_t{1} << bit;
    }
    words[done / 64] = word;
  }
}

}  // namespace

std::size_t MemoryByteSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, rest_.size());
  if (count > 0) std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(std::max<std::size_t>(bufferSize, 1)),
      stops_((buffer_.size() + 63) / 64) {}

bool LineReader::Refill() {
  if (sourceDone_) return false;
  position_ = 0;
  end_ = source_.Read(buffer_.data(), buffer_.size());
  if (end_ == 0) sourceDone_ = true;
  MarkLineStops(buffer_.data(), end_, stops_.data());
  return end_ > 0;
}

std::string LineReader::ReadLn() {
  std::string line;
  for (bool ended = false; !ended;) line.append(ReadPiece(ended));
  return line;
}
