#pragma once
// Key and value names compare as the Windows registry compares them: without
// regard to letter case. Folded here: ASCII, Latin-1 and the Russian alphabet
// with the rest of basic Cyrillic (the letters this program's users type).

#include <string>
#include <string_view>

// The name with every upper-case letter of those ranges made lower case. It is read
// by the program's one UTF-8 decoder, so an ill-formed part folds to U+FFFD, as the
// W functions would see it: two names that differ only there are one name, there
// as here. A well-formed name keeps its length.
std::string FoldName(std::string_view name);
// The same into `folded`, whose storage is used again: a reader folding name after
// name allocates only for the longest.
void FoldNameInto(std::string_view name, std::string& folded);
