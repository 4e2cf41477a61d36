/*
 * Builds the URL in one pass over the bytes, so a character of several UTF-8 bytes becomes several
 * escapes.
 */
#include "pdf/FileUrl.h"

#include <cctype>

std::string FileUrl(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // A drive path needs the slash that a POSIX path brings along.
  if (absolutePath.empty() || (absolutePath.front() != '/' && absolutePath.front() != '\\'))
    url += '/';
  for (const char c : absolutePath) {
    // Unsigned, because isalnum and the kHex index cannot take a negative char: 0xD0 splits into
    // 13 and 0 and gives %D0.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      url += '/';
    } else if (std::isalnum(byte) ||
               (byte < 0x80 && std::string_view("-._~/:").find(c) != std::string_view::npos)) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}
