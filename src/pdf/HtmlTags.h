#pragma once
// Finding a tag in the document's bytes as they are (Windows-1251): the ASCII tag names
// compare without case, as the browser's tokenizer reads them.

#include <cstddef>
#include <string_view>

// The position just past the '>' of the first <tag ...> or <tag>; npos when there is none.
std::size_t AfterOpeningTag(std::string_view document, std::string_view tag);
// The position of the first `text` (ASCII, lower case) at or after `from`, in any case.
std::size_t CaseInsensitiveFind(std::string_view document, std::string_view text, std::size_t from);
