#pragma once
// Text compared without regard to letter case: a simple case fold, one code point for
// one, over one table of capitals. Two folds take from it, for two kinds of name:
// - FoldCase, as a file system that ignores letter case compares names (Windows, and a
//   Linux folder once it is copied there): zorbal-render's output names;
// - FoldRegistryName, as the settings file compares its key and value names: only the
//   letters it has always folded, so that names a stored file keeps apart stay apart.
// Both read the text by the program's one UTF-8 decoder, so an ill-formed part folds to
// U+FFFD, as the W functions would see it.

#include <string>
#include <string_view>

// The text with each upper-case letter of the Latin, Greek, Cyrillic, Armenian and
// Georgian alphabets (full-width Latin too) made lower case; everything else as it is.
std::string FoldCase(std::string_view text);

// The name with each upper-case letter of ASCII, Latin-1 and basic Cyrillic (the Russian
// alphabet with Ё and its neighbours) made lower case; everything else as it is. A
// well-formed name keeps its length.
std::string FoldRegistryName(std::string_view name);
