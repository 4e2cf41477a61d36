#include "platform/rtl/ErrorText.h"

std::string ErrorBoxText(const std::string& message) {
  // Compared as a byte value: a message ending in a letter, digit or any byte of
  // a multibyte character gains the full stop; one ending in "'" or "-" does not.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) return message + ".";
  return message;
}
