// The zip format's local headers, central directory and end record (PKWARE APPNOTE), for
// archives far below its 4 GiB and 65,535-entry limits: no ZIP64, no data descriptors.

#include "docx/Zip.h"

#include <limits>
#include <stdexcept>

#include "docx/ZipEntryData.h"

namespace {

constexpr std::uint16_t kMadeBy = 20;  // MS-DOS, version 2.0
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

// What a reader must support: 2.0 for deflate, 1.0 for a stored entry.
std::uint16_t VersionNeeded(std::uint16_t method) { return method == kDeflated ? 20 : 10; }

void PutCommonHeader(std::string& out, std::uint32_t crc, std::uint32_t compressedSize,
                     std::uint32_t size, std::size_t nameSize, std::uint16_t method) {
  Put16(out, 0);  // flags
  Put16(out, method);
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
  ZipEntryData packed = PackZipEntry(data);
  entry.method = packed.method;
  entry.crc = packed.crc;
  entry.compressedSize = Checked32(packed.bytes.size());
  entry.offset = Checked32(bytes_.size());

  Put32(bytes_, 0x04034b50);
  Put16(bytes_, VersionNeeded(entry.method));
  PutCommonHeader(bytes_, entry.crc, entry.compressedSize, entry.size, entry.name.size(),
                  entry.method);
  bytes_ += entry.name;
  bytes_ += packed.bytes;
  entries_.push_back(std::move(entry));
}

std::string ZipWriter::Finish() {
  const std::uint32_t directoryStart = Checked32(bytes_.size());
  for (const Entry& entry : entries_) {
    Put32(bytes_, 0x02014b50);
    Put16(bytes_, kMadeBy);
    Put16(bytes_, VersionNeeded(entry.method));
    PutCommonHeader(bytes_, entry.crc, entry.compressedSize, entry.size, entry.name.size(),
                    entry.method);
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
