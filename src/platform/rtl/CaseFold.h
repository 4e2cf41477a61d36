#pragma once
// Text compared as a file system that ignores letter case compares names (Windows, and
// a Linux folder once it is copied there): a simple case fold, one code point for one.

#include <string>
#include <string_view>

// The text with each upper-case letter of the Latin, Greek, Cyrillic, Armenian and
// Georgian alphabets (full-width Latin too) made lower case; everything else as it is.
// Read by the program's one UTF-8 decoder, so an ill-formed part folds to U+FFFD.
std::string FoldCase(std::string_view text);
