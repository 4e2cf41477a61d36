#pragma once
// UTF-8 (every text inside the program) to and from UTF-16, in each form the program
// hands UTF-16 over: std::u16string; wchar_t strings for the Win32 W functions; and
// UTF-16LE byte strings, as the registry keeps its string data (embedded NULs and all).
// UTF-8 is read by the one decoder (Utf8.h) and its rule: each ill-formed part becomes
// U+FFFD. So does a surrogate without its partner, UTF-16's own ill-formed unit.

#include <cstddef>
#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The longest head of `text` that takes at most `room` UTF-16 units (as Windows counts
// characters), ending only where a decoded character ends: never inside a UTF-8
// sequence, never between the halves of a surrogate pair.
std::string_view CutToUtf16Units(std::string_view text, std::size_t room);

enum class IllFormed {
  Fail,     // the conversion fails (the settings file's parser and writer)
  Replace,  // each ill-formed part becomes U+FFFD, as the program converts everywhere
};

// False only with IllFormed::Fail and text that is not well-formed UTF-8.
bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16le, IllFormed mode);
// UTF-16LE bytes to UTF-8. An unpaired surrogate is ill-formed; so is an odd
// last byte, which IllFormed::Replace drops.
bool Utf16LeToUtf8(std::string_view utf16le, std::string& utf8, IllFormed mode);

#ifdef _WIN32
// The same, for wchar_t strings handed to and taken from Win32 W functions.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
#endif
