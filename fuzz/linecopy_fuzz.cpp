// Random bytes through the line reader, copied as the Save command copies the
// working file (read a line a piece at a time, write it back with CR LF), checked
// against a model of the line rules that shares no code with the reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/LineReader.h"

namespace {

// Byte 26 ends the file wherever it stands; CR never survives; LF ends a line;
// a last line without LF still counts, an empty rest after the last LF does not.
std::string ModelCopy(std::string_view file) {
  file = file.substr(0, file.find('\x1A'));
  std::string copy;
  std::string line;
  for (const char c : file) {
    if (c == '\n') {
      copy += line + "\r\n";
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!file.empty() && file.back() != '\n') copy += line + "\r\n";
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the buffer size, so that line ends, lone CRs and byte 26 fall
  // on buffer edges and lines outgrow the buffer; and whether the lines are taken whole
  // (ReadLn) or a piece at a time (ReadPiece, as the Save copy takes them).
  constexpr std::size_t kBufferSizes[] = {
      LineReader::kDefaultBufferSize, 1, 2, 3, 5, 7, 15, 16, 17, 63, 64, 65, 100, 127, 128, 1000};
  const std::size_t bufferSize = kBufferSizes[data[0] % 16];
  const bool byPiece = data[0] & 16;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  MemoryByteSource source(file);
  LineReader reader(source, bufferSize);
  std::string copy;
  std::size_t lines = 0;
  while (!reader.Eof()) {
    if (byPiece) {
      std::size_t pieces = 0;
      for (bool ended = false; !ended;) {
        const std::string_view piece = reader.ReadPiece(ended);
        if (piece.size() > bufferSize) std::abort();  // straight from the buffer
        copy.append(piece);
        if (++pieces > file.size() + 1) std::abort();  // each piece takes a byte on
      }
    } else {
      copy += reader.ReadLn();
    }
    copy += "\r\n";
    if (++lines > file.size() + 1) std::abort();  // every line takes at least one byte
  }
  if (!reader.ReadLn().empty() || !reader.Eof()) std::abort();  // the end stays the end
  if (copy != ModelCopy(file)) std::abort();
  return 0;
}
