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
  return end_ > 0;
}

bool LineReader::Eof() {
  if (stopped_) return true;
  if (!Fill()) return true;
  if (buffer_[position_] == kCtrlZ) stopped_ = true;
  return stopped_;
}

std::string LineReader::ReadLn() {
  std::string line;
  if (stopped_) return line;
  // A CR never reaches the text: before LF it is part of the line end, and
  // alone it is dropped. So only LF ends a line, and every CR is skipped.
  while (Fill()) {
    const char* const begin = buffer_.data() + position_;
    const char* const end = buffer_.data() + end_;
    const char* stop = begin;
    while (stop != end && *stop != kLf && *stop != kCr && *stop != kCtrlZ) ++stop;
    line.append(begin, stop);
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop == end) continue;

    ++position_;
    switch (*stop) {
      case kLf:
        return line;
      case kCr:
        break;
      default:  // byte 26: the text and the file end here
        stopped_ = true;
        return line;
    }
  }
  return line;
}
