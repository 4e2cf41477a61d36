#pragma once
// Key and value names compare as the Windows registry compares them: without
// regard to letter case. Folded here: ASCII, Latin-1 and the Russian alphabet
// with the rest of basic Cyrillic (the letters this program's users type).

#include <string>
#include <string_view>

// The name with every upper-case letter of those ranges made lower case.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);
