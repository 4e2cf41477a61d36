#include "platform/rtl/LineStops.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZORBAL_LINE_STOPS_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace line_stops {
namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = 26;

// The stops among 64 bytes (or fewer, at the end): bit i for byte i.
struct WordMasks {
  std::uint64_t crs = 0;
  std::uint64_t lfs = 0;
  std::uint64_t ctrlZs = 0;
};

WordMasks PlainMasks(const char* bytes, std::size_t count) {
  WordMasks masks;
  for (std::size_t bit = 0; bit < count; ++bit) {
    const std::uint64_t mask = std::uint64_t{1} << bit;
    if (bytes[bit] == kCr) masks.crs |= mask;
    if (bytes[bit] == kLf) masks.lfs |= mask;
    if (bytes[bit] == kCtrlZ) masks.ctrlZs |= mask;
  }
  return masks;
}

// Word `word` of the marks from its masks; `carry` is the CR in the last byte of the
// word before, whose LF comes first in this one, and passes this word's on.
inline void Store(const Marks& marks, std::size_t word, const WordMasks& masks,
                  std::uint64_t& carry) {
  marks.stops[word] = masks.crs | masks.lfs | masks.ctrlZs;
  marks.lfs[word] = masks.lfs;
  marks.breaks[word] = (masks.lfs ^ ((masks.crs << 1) | carry)) | masks.ctrlZs;
  carry = masks.crs >> 63;
}

// The last word, whole or not, the plain way; a CR last of all is no break.
void MarkTail(const char* bytes, std::size_t size, std::size_t done, const Marks& marks,
              std::uint64_t carry) {
  if (done >= size) return;
  const std::size_t count = size - done;
  Store(marks, done / 64, PlainMasks(bytes + done, count), carry);
  if (count < 64) marks.breaks[done / 64] &= (std::uint64_t{1} << count) - 1;
}

void MarkPlain(const char* bytes, std::size_t size, const Marks& marks) {
  std::uint64_t carry = 0;
  std::size_t done = 0;
  for (; size - done > 64; done += 64) Store(marks, done / 64, PlainMasks(bytes + done, 64), carry);
  MarkTail(bytes, size, done, marks, carry);
}

#if defined(ZORBAL_LINE_STOPS_AVX2) || defined(__SSE2__)
std::uint64_t Mask16(__m128i chunk, char byte) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(byte))));
}

void MarkSse2(const char* bytes, std::size_t size, const Marks& marks) {
  std::uint64_t carry = 0;
  std::size_t done = 0;
  for (; size - done > 64; done += 64) {
    WordMasks masks;
    for (int part = 0; part < 4; ++part) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done) + part);
      masks.crs |= Mask16(chunk, kCr) << (16 * part);
      masks.lfs |= Mask16(chunk, kLf) << (16 * part);
      masks.ctrlZs |= Mask16(chunk, kCtrlZ) << (16 * part);
    }
    Store(marks, done / 64, masks, carry);
  }
  MarkTail(bytes, size, done, marks, carry);
}
#endif

#ifdef ZORBAL_LINE_STOPS_AVX2
__attribute__((target("avx2"))) std::uint64_t Mask32(__m256i chunk, char byte) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(byte))));
}

// Half the instructions of SSE2 for the same bytes: the marking is most of what a long
// copy of short lines costs beyond its reads and writes.
__attribute__((target("avx2"))) void MarkAvx2(const char* bytes, std::size_t size,
                                              const Marks& marks) {
  std::uint64_t carry = 0;
  std::size_t done = 0;
  for (; size - done > 64; done += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + done));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + done + 32));
    WordMasks masks;
    masks.crs = Mask32(low, kCr) | Mask32(high, kCr) << 32;
    masks.lfs = Mask32(low, kLf) | Mask32(high, kLf) << 32;
    masks.ctrlZs = Mask32(low, kCtrlZ) | Mask32(high, kCtrlZ) << 32;
    Store(marks, done / 64, masks, carry);
  }
  MarkTail(bytes, size, done, marks, carry);
}
#endif

}  // namespace

bool Available(Way way) {
  switch (way) {
    case Way::Plain:
      return true;
    case Way::Sse2:
#if defined(ZORBAL_LINE_STOPS_AVX2) || defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Way::Avx2:
#ifdef ZORBAL_LINE_STOPS_AVX2
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

void MarkBy(Way way, const char* bytes, std::size_t size, const Marks& marks) {
  switch (way) {
#ifdef ZORBAL_LINE_STOPS_AVX2
    case Way::Avx2:
      return MarkAvx2(bytes, size, marks);
#endif
#if defined(ZORBAL_LINE_STOPS_AVX2) || defined(__SSE2__)
    case Way::Sse2:
      return MarkSse2(bytes, size, marks);
#endif
    default:
      return MarkPlain(bytes, size, marks);
  }
}

void Mark(const char* bytes, std::size_t size, const Marks& marks) {
  static const Way fastest = Available(Way::Avx2)   ? Way::Avx2
                             : Available(Way::Sse2) ? Way::Sse2
                                                    : Way::Plain;
  MarkBy(fastest, bytes, size, marks);
}

}  // namespace line_stops
