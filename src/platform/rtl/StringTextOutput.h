#pragma once
// A text output into memory: the bytes a text file would hold.

#include <string>
#include <string_view>

#include "platform/rtl/TextOutput.h"

class StringTextOutput final : public TextOutput {
 public:
  void WriteLn(std::string_view line) override;

  // Every line written so far, each followed by CR LF.
  const std::string& Bytes() const { return bytes_; }
  // Hands the bytes over and starts empty again.
  std::string Take();

 private:
  std::string bytes_;
};
