#pragma once
// zorbal-render's input bytes: read whole, in one sized read when the input is a regular
// file, and checked for what a JSON reader could only call malformed.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/Failure.h"

namespace render {

// Far more than any batch of title pages: a page's fields are a few hundred bytes.
inline constexpr std::size_t kInputLimit = std::size_t{64} << 20;

// Every failure here is kErrorInvalidData, the input that cannot be used, with the user's
// words, naming it: "NAME: REASON".

// Reads into `bytes` the file `path`, or standard input for "-"; `name` is how messages
// call it. A regular file larger than `limit` is refused before anything is read; any
// other input (a pipe, a device) as soon as more than `limit` bytes have come, or at its
// first NUL byte, which no JSON text holds. A failure to open or read names the OS reason.
Failure ReadInput(const std::string& path, const std::string& name, std::string& bytes,
                  std::size_t limit = kInputLimit);

// Sets `text` to the JSON text of the input `bytes`: a UTF-8 byte order mark is left out.
// UTF-16 and UTF-32 (with a byte order mark, or ASCII with NUL bytes between) are refused
// with a message naming the encoding, and so is any other text with a NUL byte.
Failure JsonText(std::string_view bytes, const std::string& name, std::string_view& text);

}  // namespace render
