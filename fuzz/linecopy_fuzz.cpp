// Random bytes through the line reader, copied as the Save command copies the
// working file (read a line, write it back with CR LF; a run of lines that end in
// CR LF as it stands), checked against a model of the line rules that shares no
// code with the reader.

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
  // The first byte picks the buffer size, so line ends fall on buffer edges and on the
  // edges of the reader's 64-byte words of line stops, and lines outgrow the buffer.
  constexpr std::size_t kBufferSizes[] = {
      LineReader::kDefaultBufferSize, 1, 2, 3, 5, 7, 15, 16, 17, 63, 64, 65, 100, 127, 128, 1000};
  const std::size_t bufferSize = kBufferSizes[data[0] % 16];
  // The next bits pick how: a line at a time; or the runs of CR LF lines that the
  // reader holds taken whole, as the Save command takes them; or only the first line
  // of each run, as a write that fails in a run leaves the reader.
  enum class Runs { None, Whole, FirstLine };
  const Runs runs = static_cast<Runs>(data[0] / 16 % 3);
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  MemoryByteSource source(file);
  LineReader reader(source, bufferSize);
  std::string copy;
  std::size_t lines = 0;
  while (!reader.Eof()) {
    const std::string_view run = runs == Runs::None ? std::string_view{} : reader.CrLfRun();
    if (run.empty()) {
      copy += reader.ReadLn();
      copy += "\r\n";
    } else {
      // The run goes to the copy as it stands: it must be its own copy.
      const std::size_t taken = runs == Runs::Whole ? run.size() : run.find('\n') + 1;
      if (taken == 0 || taken > run.size()) std::abort();  // it holds a whole line
      copy.append(run.substr(0, taken));
      reader.SkipRun(taken);
    }
    if (++lines > file.size() + 1) std::abort();  // every call takes at least one byte
  }
  if (!reader.ReadLn().empty() || !reader.Eof()) std::abort();  // the end stays the end
  if (copy != ModelCopy(file)) std::abort();
  return 0;
}
