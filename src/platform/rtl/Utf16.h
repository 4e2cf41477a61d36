#pragma once
// UTF-8 (every text inside the program) to and from UTF-16 (the W functions).
// Malformed input becomes U+FFFD; neither direction throws.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

#ifdef _WIN32
// The same, for wchar_t strings handed to and taken from Win32 W functions.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
#endif
