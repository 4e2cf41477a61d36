#pragma once
// The line rules of a text file being read, over any source of bytes:
// - a line ends at LF or CR LF; the line end is not part of the text;
// - a CR not followed by LF is dropped;
// - the last line may lack its line end; lines have any length; NUL is kept;
// - byte 26 (Ctrl+Z) ends the file, at the start of a line or inside one (the
//   line's text stops there and nothing behind it is read).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer` and returns how many; 0 only at the
  // end of the source. A failure throws.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A source over bytes in memory (not copied: they must outlive the source).
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : rest_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
};

class LineReader {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;
  static constexpr char kLf = '\n';
  static constexpr char kCr = '\r';
  static constexpr char kCtrlZ = 26;

  explicit LineReader(ByteSource& source, std::size_t bufferSize = kDefaultBufferSize);

  // True when no byte is left, or when the next line begins with byte 26, or
  // once a byte 26 has ended a line.
  bool Eof();
  // The text of the next line, stepping past its line end; "" at the end.
  std::string ReadLn();
  // The same text a piece at a time, straight from the buffer, so that a line of any
  // length is passed on without being held whole: each call gives the next piece
  // (valid until the next call) and sets `lineEnded` once the line's end is passed.
  // The pieces of one line, put together, are what ReadLn gives; some may be empty.
  std::string_view ReadPiece(bool& lineEnded);
  // The lines from here on that end in CR LF and lie whole in the buffer, line ends
  // included, up to the first line that is not one such (empty when the next is not).
  // Each of them copies as it stands, so the run is its own copy. Nothing is consumed:
  // SkipRun steps past the first `size` bytes of the run, which end a line.
  std::string_view CrLfRun() const;
  void SkipRun(std::size_t size) { position_ += size; }

 private:
  // Makes at least one unread byte available; false at the end of the source.
  bool Fill() { return position_ < end_ || Refill(); }
  bool Refill();
  // Where the first LF, CR or byte 26 from `from` on stands, or end_.
  std::size_t NextStop(std::size_t from) const;

  ByteSource& source_;
  std::vector<char> buffer_;
  // One bit per byte of buffer_, set at LF, CR and 26; at LF only; and at each stop
  // that breaks a run of CR LF lines (line_stops::Marks).
  std::vector<std::uint64_t> stops_;
  std::vector<std::uint64_t> lfs_;
  std::vector<std::uint64_t> breaks_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool sourceDone_ = false;
  bool stopped_ = false;  // a byte 26 was met
};

// Eof and ReadPiece run once or twice for every line copied: inline, so that a line
// costs a few instructions beyond the copying of its bytes.

inline bool LineReader::Eof() {
  if (stopped_) return true;
  if (!Fill()) return true;
  if (buffer_[position_] == kCtrlZ) stopped_ = true;
  return stopped_;
}

inline std::size_t LineReader::NextStop(std::size_t from) const {
  if (from >= end_) return end_;
  std::size_t word = from / 64;
  std::uint64_t bits = stops_[word] & (~std::uint64_t{0} << (from % 64));
  const std::size_t words = (end_ + 63) / 64;
  while (bits == 0) {
    if (++word == words) return end_;
    bits = stops_[word];
  }
  return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

inline std::string_view LineReader::ReadPiece(bool& lineEnded) {
  lineEnded = true;
  if (stopped_) return {};
  // A CR never reaches the text: before LF it is part of the line end, and
  // alone it is dropped. So only LF ends a line, and every CR is skipped.
  while (Fill()) {
    const std::size_t stop = NextStop(position_);
    const std::string_view text(buffer_.data() + position_, stop - position_);
    position_ = stop;
    if (stop == end_) {  // the line goes on in the next buffer
      lineEnded = false;
      return text;
    }

    ++position_;
    switch (buffer_[stop]) {
      case kLf:
        return text;
      case kCr:
        // CR LF, the usual line end, in one step when both are in the buffer.
        if (position_ < end_ && buffer_[position_] == kLf) {
          ++position_;
          return text;
        }
        if (text.empty()) continue;
        lineEnded = false;
        return text;
      default:  // byte 26: the text and the file end here
        stopped_ = true;
        return text;
    }
  }
  return {};
}

inline std::string_view LineReader::CrLfRun() const {
  if (stopped_ || position_ >= end_) return {};
  // The breaks were marked from the buffer's start; from a line's start on they are
  // the same as if marked from there, since the byte before a line's start is its LF.
  const std::size_t words = (end_ + 63) / 64;
  const std::size_t first = position_ / 64;
  std::size_t word = first;
  std::uint64_t breaks = breaks_[word] & (~std::uint64_t{0} << (position_ % 64));
  while (breaks == 0 && ++word < words) breaks = breaks_[word];
  // The run ends after the last LF before the first break or the buffer's end.
  std::uint64_t ends;
  if (breaks != 0) {
    ends = lfs_[word] & ((breaks & (~breaks + 1)) - 1);
  } else {
    ends = lfs_[--word];
  }
  if (word == first) ends &= ~std::uint64_t{0} << (position_ % 64);
  while (ends == 0 && word > first) {
    ends = lfs_[--word];
    if (word == first) ends &= ~std::uint64_t{0} << (position_ % 64);
  }
  if (ends == 0) return {};
  const std::size_t runEnd = word * 64 + 64 - static_cast<std::size_t>(std::countl_zero(ends));
  return {buffer_.data() + position_, runEnd - position_};
}
