// Win32 body of StandardStreams: only Win32-specific code here.

#include <io.h>

#include <algorithm>
#include <string>

#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"
#include "render/StandardStreams.h"

namespace render {
namespace {

// The console behind `stream`, or null when it is a pipe, a file or a device.
HANDLE ConsoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return handle;
}

}  // namespace

bool IsTerminal(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

bool IsConsole(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

bool WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE console = ConsoleOf(stream);
  if (!console) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) != 0) return false;
  const std::wstring wide = Widen(text);
  // In pieces: older consoles refuse one large write. A piece never ends between the
  // halves of a surrogate pair.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t done = 0; done < wide.size();) {
    std::size_t size = std::min(kPiece, wide.size() - done);
    if (done + size < wide.size() && wide[done + size - 1] >= 0xD800 &&
        wide[done + size - 1] <= 0xDBFF) {
      --size;
    }
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(size), &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace render
