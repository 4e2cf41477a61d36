#include "platform/rtl/LineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/rtl/LineStops.h"

std::size_t MemoryByteSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, rest_.size());
  if (count > 0) std::memcpy(buffer, rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(std::max<std::size_t>(bufferSize, 1)),
      stops_((buffer_.size() + 63) / 64),
      lfs_(stops_.size()),
      breaks_(stops_.size()) {}

bool LineReader::Refill() {
  if (sourceDone_) return false;
  position_ = 0;
  end_ = source_.Read(buffer_.data(), buffer_.size());
  if (end_ == 0) sourceDone_ = true;
  line_stops::Mark(buffer_.data(), end_, {stops_.data(), lfs_.data(), breaks_.data()});
  return end_ > 0;
}

std::string LineReader::ReadLn() {
  std::string line;
  for (bool ended = false; !ended;) line.append(ReadPiece(ended));
  return line;
}
