/*
 * Gathers lines in one growing string until Take moves it out.
 */
#include "platform/rtl/StringTextOutput.h"

#include <utility>

void StringTextOutput::WriteLn(std::string_view line) {
  bytes_.append(line);
  bytes_.append("\r\n");
}

// A moved-from string need not be empty, so exchange stores a fresh one.
std::string StringTextOutput::Take() { return std::exchange(bytes_, std::string()); }
