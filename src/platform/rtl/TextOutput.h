#pragma once
// Somewhere lines are written to: a text file, or memory.

#include <string_view>

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // Writes the bytes of one line and its line end (CR LF). A failure throws
  // (EInOutError for files), so a writer stops at the first line that fails.
  virtual void WriteLn(std::string_view line) = 0;
};
