#pragma once
// The line rules of a text file being read, over any source of bytes:
// - a line ends at LF or CR LF; the line end is not part of the text;
// - a CR not followed by LF is dropped;
// - the last line may lack its line end; lines have any length; NUL is kept;
// - byte 26 (Ctrl+Z) ends the file, at the start of a line or inside one (the
//   line's text stops there and nothing behind it is read).

#include <cstddef>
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

 private:
  // Makes at least one unread byte available; false at the end of the source.
  bool Fill();
  // Where the first `c` in buffer_[from, to) stands, or `to`.
  std::size_t Find(char c, std::size_t from, std::size_t to) const;

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  // The first LF at or after position_ when it is not below it, or end_: found once
  // for each line, so that a line cut by many lone CRs is not searched again for each.
  std::size_t lf_ = 0;
  bool sourceDone_ = false;
  bool stopped_ = false;  // a byte 26 was met
};
