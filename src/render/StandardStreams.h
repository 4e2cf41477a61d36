#pragma once
// How zorbal-render's text reaches its standard output and error. A Windows console is
// given UTF-16 (WriteConsoleW), so that Cyrillic shows whatever its code page; a pipe or a
// file gets the UTF-8 bytes, which is what a script reads. Bodies: StandardStreams_posix.cpp,
// StandardStreams_win32.cpp.

#include <cstdio>
#include <string_view>

namespace render {

// Whether `stream` is a terminal: a console on Windows (GetConsoleMode succeeds on its
// handle), a tty elsewhere.
bool IsTerminal(std::FILE* stream);

// Whether `stream` is a Windows console, which is given characters, not bytes: WriteText
// is the one way to show text there. Never true elsewhere.
bool IsConsole(std::FILE* stream);

// Writes the UTF-8 `text` to `stream`: to a Windows console as UTF-16, after what the
// stream holds is flushed; to anything else as its bytes, through the stream's buffer.
// False when the write fails.
bool WriteText(std::FILE* stream, std::string_view text);

}  // namespace render
