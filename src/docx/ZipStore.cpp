// The web page's entries: stored as they are, so the page needs no zlib. The CRC-32 is
// the zip's (reflected polynomial 0xEDB88320), the one thing zlib gave that a stored
// entry still needs.

#include <array>

#include "docx/ZipEntryData.h"

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data)
    crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace

ZipEntryData PackZipEntry(std::string_view data) {
  ZipEntryData entry;
  entry.method = 0;
  entry.crc = Crc32(data);
  entry.bytes = data;
  return entry;
}
