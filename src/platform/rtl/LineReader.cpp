#include "platform/rtl/LineReader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = 26;
}  // namespace

std::size_t MemoryByteSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, rest_.size());
  if (count > 0) std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool LineReader::Fill() {
  if (position_ < end_) return true;
  if (sourceDone_) return false;
  position_ = 0;
  end_ = source_.Read(buffer_.data(), buffer_.size());
  if (end_ == 0) sourceDone_ = true;
  lf_ = Find(kLf, 0, end_);
  return end_ > 0;
}

std::size_t LineReader::Find(char c, std::size_t from, std::size_t to) const {
  const void* const found = std::memchr(buffer_.data() + from, c, to - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) : to;
}

bool LineReader::Eof() {
  if (stopped_) return true;
  if (!Fill()) return true;
  if (buffer_[position_] == kCtrlZ) stopped_ = true;
  return stopped_;
}

std::string LineReader::ReadLn() {
  std::string line;
  for (bool ended = false; !ended;) line.append(ReadPiece(ended));
  return line;
}

std::string_view LineReader::ReadPiece(bool& lineEnded) {
  lineEnded = true;
  if (stopped_) return {};
  // A CR never reaches the text: before LF it is part of the line end, and
  // alone it is dropped. So only LF ends a line, and every CR is skipped.
  while (Fill()) {
    if (lf_ < position_) lf_ = Find(kLf, position_, end_);
    // The piece ends at the line's LF, or before it at a CR or a byte 26.
    const std::size_t cr = Find(kCr, position_, lf_);
    const std::size_t stop = Find(kCtrlZ, position_, cr);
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
