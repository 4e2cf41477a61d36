#pragma once
// Whether a file name asks for a file type by its extension, as the Windows shell reads
// one: the ASCII letters in any case.

#include <algorithm>
#include <cctype>
#include <string_view>

// `extension` with its dot and in lower case: ".pdf".
inline bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         std::equal(
             extension.begin(), extension.end(), name.end() - extension.size(),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}
