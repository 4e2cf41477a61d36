#pragma once
// UTF-8 text and UTF-16LE data as byte strings: the registry keeps its strings
// in UTF-16LE, embedded NULs and all, while the program's texts are UTF-8.

#include <string>
#include <string_view>

enum class IllFormed {
  Fail,     // the conversion fails (the store file's parser and writer)
  Replace,  // each ill-formed sequence becomes U+FFFD, as Windows converts
};

// False only with IllFormed::Fail and text that is not well-formed UTF-8.
bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16le, IllFormed mode);
// UTF-16LE bytes to UTF-8. An unpaired surrogate is ill-formed; so is an odd
// last byte, which IllFormed::Replace drops.
bool Utf16LeToUtf8(std::string_view utf16le, std::string& utf8, IllFormed mode);
