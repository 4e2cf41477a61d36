/*
 * Reads a zip archive from its end: the end record gives the count and offset of the central
 * directory, whose entries lead to the local headers and packed data. ReadZip decodes header
 * fields with Get, unpacks content with Inflated and checks both against the directory. A missing
 * end record or directory signature stops the reading; other mismatches are recorded as test
 * failures and it goes on.
 */
#include "docx/ZipParts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

namespace testing_support {

namespace {

// Little-endian, so the last byte is taken first: 50 4B 01 02 gives 0x02014b50. A position past
// the end throws from at().
std::uint32_t Get(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}

std::string Inflated(std::string_view deflated, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  EXPECT_EQ(result, Z_STREAM_END) << "the entry does not inflate to its size";
  EXPECT_EQ(stream.total_out, size);
  inflateEnd(&stream);
  return out;
}

}  // namespace

ZipEntries ReadZip(std::string_view archive) {
  ZipEntries entries;
  const std::size_t end = archive.rfind(std::string_view("PK\x05\x06", 4));
  // The record takes 22 bytes without an archive comment, so anything after it is refused.
  if (end == std::string_view::npos || end + 22 != archive.size()) {
    ADD_FAILURE() << "no end record at the end of the archive";
    return entries;
  }
  const std::uint32_t count = Get(archive, end + 10, 2);
  std::size_t at = Get(archive, end + 16, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Get(archive, at, 4) != 0x02014b50) {
      ADD_FAILURE() << "central directory entry " << i << " has no signature";
      return entries;
    }
    const std::uint32_t method = Get(archive, at + 10, 2);
    const std::uint32_t crc = Get(archive, at + 16, 4);
    const std::uint32_t packed = Get(archive, at + 20, 4);
    const std::uint32_t size = Get(archive, at + 24, 4);
    const std::uint32_t nameSize = Get(archive, at + 28, 2);
    const std::uint32_t extraSize = Get(archive, at + 30, 2);
    const std::uint32_t commentSize = Get(archive, at + 32, 2);
    const std::uint32_t local = Get(archive, at + 42, 4);
    std::string name(archive.substr(at + 46, nameSize));
    at += 46 + nameSize + extraSize + commentSize;

    EXPECT_EQ(Get(archive, local, 4), 0x04034b50u) << name;
    EXPECT_EQ(Get(archive, local + 14, 4), crc) << name << ": local header and directory differ";
    EXPECT_EQ(archive.substr(local + 30, Get(archive, local + 26, 2)), name);
    EXPECT_EQ(method, 8u) << name << " is not deflated";
    // The local header's own lengths are used, since its extra field may differ in size from the
    // directory's.
    const std::size_t data = local + 30 + Get(archive, local + 26, 2) + Get(archive, local + 28, 2);
    std::string content = Inflated(archive.substr(data, packed), size);
    EXPECT_EQ(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())),
        crc)
        << name;
    entries.emplace_back(std::move(name), std::move(content));
  }
  return entries;
}

}  // namespace testing_support
