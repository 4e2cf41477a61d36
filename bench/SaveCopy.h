#pragma once
// The Save command's copy of the working file, as Button4Click does it once the dialog
// has given a path, and its floor: the same bytes moved by a plain read and write loop.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/TextFile.h"

inline void SaveCopy(const std::string& from, const std::string& to) {
  TextFile Source;
  Source.Reset(from);
  TextFile Target;
  Target.Rewrite(to);
  while (!Source.Eof()) Source.CopyLines(Target);
  Target.CloseFile();
  Source.CloseFile();
}

// What cp does without its extras: 64 KiB at a time, every call checked.
inline void PlainCopy(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in < 0 || out < 0) std::abort();
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) std::abort();
    if (got == 0) break;
    if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::abort();
  }
  if (::close(out) != 0 || ::close(in) != 0) std::abort();
}
