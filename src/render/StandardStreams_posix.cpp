// POSIX body of StandardStreams: a terminal takes UTF-8 as any other file does.

#include <unistd.h>

#include "render/StandardStreams.h"

namespace render {

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool IsConsole(std::FILE*) { return false; }

bool WriteText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace render
