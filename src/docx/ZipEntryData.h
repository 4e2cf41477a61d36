#pragma once
// How an entry's bytes go into the zip, one body per build: deflated over zlib
// (ZipDeflate.cpp, the desktop programs), or stored as they are (ZipStore.cpp, the web
// page, which has no zlib). Word and LibreOffice open both.

#include <cstdint>
#include <string>
#include <string_view>

struct ZipEntryData {
  std::uint16_t method = 0;  // the zip's compression method: 0 stored, 8 deflated
  std::uint32_t crc = 0;     // CRC-32 of the bytes as they were given
  std::string bytes;         // as they stand in the archive
};

ZipEntryData PackZipEntry(std::string_view data);
