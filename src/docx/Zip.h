#pragma once
// A zip archive built in memory, the container of a Word document: each entry packed as
// the build packs it (ZipEntryData.h: deflated on the desktop, stored on the web), kept in
// the order added, with the fixed date that Word itself gives its entries (1980-01-01),
// so the same parts give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZipWriter {
 public:
  // Adds the entry `name` (ASCII, "/" between folders) holding `data`.
  void Add(std::string_view name, std::string_view data);
  // The whole archive: the entries, then their central directory and its end record.
  std::string Finish();

 private:
  struct Entry {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
};
