#pragma once
// zorbal-render's input bytes: read whole, in one sized read when the input is a regular
// file, and checked for what a JSON reader could only call malformed.

#include <cstddef>
#include <string>
#include <string_view>

namespace render {

// Why the input cannot be used, naming it: "NAME: REASON".
struct InputError {
  std::string message;
};

// Far more than any batch of title pages: a page's fields are a few hundred bytes.
inline constexpr std::size_t kInputLimit = std::size_t{64} << 20;

// The bytes of the file `path`, or of standard input for "-"; `name` is how messages
// call it. A regular file larger than `limit` is refused before anything is read; any
// other input (a pipe, a device) as soon as more than `limit` bytes have come, or at its
// first NUL byte, which no JSON text holds. A failure to open or read names the OS reason.
std::string ReadInput(const std::string& path, const std::string& name,
                      std::size_t limit = kInputLimit);

// The JSON text of the input: a UTF-8 byte order mark is left out. UTF-16 and UTF-32
// (with a byte order mark, or ASCII with NUL bytes between) are refused with a message
// naming the encoding, and so is any other text with a NUL byte.
std::string_view JsonText(std::string_view bytes, const std::string& name);

}  // namespace render
