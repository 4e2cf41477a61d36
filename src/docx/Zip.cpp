// The zip format's local headers, central directory and end record (PKWARE APPNOTE), for
// archives far below its 4 GiB and 65,535-entry limits: no ZIP64, no data descriptors.

#include "docx/Zip.h"

#include <zlib.h>

#include <limits>
#include <new>
#include <stdexcept>

namespace {

constexpr std::uint16_t kVersionNeeded = 20;  // 2.0: deflate
constexpr std::uint16_t kDeflated = 8;
// 1980-01-01 00:00:00 in MS-DOS form: the earliest date a zip can hold.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (1 << 5) | 1;

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t Checked32(std::size_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("zip entry too large");
  return static_cast<std::uint32_t>(value);
}

// Raw deflate (no zlib header), at zlib's default level.
std::string Deflated(std::string_view data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw std::bad_alloc();
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // deflateBound leaves room for all of it: anything else is a fault of ours or zlib's.
  if (result != Z_STREAM_END) throw std::logic_error("deflate did not finish");
  return out;
}

void PutCommonHeader(std::string& out, std::uint32_t crc, std::uint32_t compressedSize,
                     std::uint32_t size, std::size_t nameSize) {
  Put16(out, 0);  // flags
  Put16(out, kDeflated);
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, crc);
  Put32(out, compressedSize);
  Put32(out, size);
  Put16(out, static_cast<std::uint32_t>(nameSize));
  Put16(out, 0);  // extra field
}

}  // namespace

void ZipWriter::Add(std::string_view name, std::string_view data) {
  Entry entry;
  entry.name = name;
  entry.size = Checked32(data.size());
  entry.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  const std::string compressed = Deflated(data);
  entry.compressedSize = Checked32(compressed.size());
  entry.offset = Checked32(bytes_.size());

  Put32(bytes_, 0x04034b50);
  Put16(bytes_, kVersionNeeded);
  PutCommonHeader(bytes_, entry.crc, entry.compressedSize, entry.size, entry.name.size());
  bytes_ += entry.name;
  bytes_ += compressed;
  entries_.push_back(std::move(entry));
}

std::string ZipWriter::Finish() {
  const std::uint32_t directoryStart = Checked32(bytes_.size());
  for (const Entry& entry : entries_) {
    Put32(bytes_, 0x02014b50);
    Put16(bytes_, kVersionNeeded);  // made by: MS-DOS, version 2.0
    Put16(bytes_, kVersionNeeded);
    PutCommonHeader(bytes_, entry.crc, entry.compressedSize, entry.size, entry.name.size());
    Put16(bytes_, 0);  // comment
    Put16(bytes_, 0);  // disk number
    Put16(bytes_, 0);  // internal attributes
    Put32(bytes_, 0);  // external attributes
    Put32(bytes_, entry.offset);
    bytes_ += entry.name;
  }
  const std::uint32_t directorySize = Checked32(bytes_.size()) - directoryStart;
  Put32(bytes_, 0x06054b50);
  Put16(bytes_, 0);  // this disk
  Put16(bytes_, 0);  // the directory's disk
  Put16(bytes_, static_cast<std::uint32_t>(entries_.size()));
  Put16(bytes_, static_cast<std::uint32_t>(entries_.size()));
  Put32(bytes_, directorySize);
  Put32(bytes_, directoryStart);
  Put16(bytes_, 0);  // comment
  entries_.clear();
  return std::move(bytes_);
}
