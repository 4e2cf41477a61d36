/*
 * Decodes the text one code point at a time, copying the source bytes of printable ones and
 * writing escapes for the rest.
 */
#include "render/Printable.h"

#include <cstdio>

#include "platform/rtl/Utf8.h"

namespace render {

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    bool wellFormed = true;
    const char32_t c = utf8::Next(text, pos, wellFormed);
    char escape[8];
    if (!wellFormed) {
      for (std::size_t i = start; i < pos; ++i) {
        // Without the cast, a signed char would be sign-extended: byte 0xFF would format as
        // ffffffff and be cut to fit `escape`.
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
        out += escape;
      }
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

}  // namespace render
