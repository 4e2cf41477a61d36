#pragma once
// Windows-1251, our own table, both directions. The undefined byte 0x98 stands
// for U+0098, as Windows maps it, so every byte value survives a round trip.

#include <string>
#include <string_view>

// Windows-1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251 bytes for an HTML document: a character that
// Windows-1251 lacks is written as the decimal reference "&#N;", so the browser
// still shows it. Malformed UTF-8 counts as U+FFFD. Nothing else is escaped.
std::string Utf8ToCp1251Html(std::string_view text);
