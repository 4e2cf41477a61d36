// Random bytes through the line reader, copied as the Save command copies the
// working file (read a line, write it back with CR LF), checked against a
// model of the line rules that shares no code with the reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/LineReader.h"
#include "platform/rtl/StringTextOutput.h"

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
  // The first byte picks the buffer size, so line ends fall on buffer edges and on the
  // edges of the reader's 64-byte words of line stops, and lines outgrow the buffer.
  constexpr std::size_t kBufferSizes[] = {
      LineReader::kDefaultBufferSize, 1, 2, 3, 5, 7, 15, 16, 17, 63, 64, 65, 100, 127, 128, 1000};
  const std::size_t bufferSize = kBufferSizes[data[0] % 16];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  MemoryByteSource source(file);
  LineReader reader(source, bufferSize);
  StringTextOutput copy;
  std::size_t lines = 0;
  while (!reader.Eof()) {
    copy.WriteLn(reader.ReadLn());
    if (++lines > file.size() + 1) std::abort();  // every line takes at least one byte
  }
  if (!reader.ReadLn().empty() || !reader.Eof()) std::abort();  // the end stays the end
  if (copy.Bytes() != ModelCopy(file)) std::abort();
  return 0;
}
