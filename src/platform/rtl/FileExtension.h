#pragma once
// Whether a file name asks for a file type by its extension, as the Windows shell reads
// one: the ASCII letters in any case.

#include <string_view>

#include "platform/rtl/AsciiCase.h"

// `extension` with its dot and in lower case: ".pdf".
constexpr bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         EqualsAsciiNoCase(name.substr(name.size() - extension.size()), extension);
}
