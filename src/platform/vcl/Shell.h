#pragma once
// The desktop's shell: a file handed to the program the user has for it.

#include <string>

class Shell {
 public:
  virtual ~Shell() = default;

  // The shell's "open" verb; its failure is not reported and never blocks.
  virtual void ShellOpen(const std::string& file) = 0;
};
