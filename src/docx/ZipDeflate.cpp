// The desktop programs' entries: zlib's raw deflate and its CRC-32.

#include <zlib.h>

#include <new>
#include <stdexcept>

#include "docx/ZipEntryData.h"

namespace {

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

}  // namespace

ZipEntryData PackZipEntry(std::string_view data) {
  ZipEntryData entry;
  entry.method = 8;
  entry.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  entry.bytes = Deflated(data);
  return entry;
}
