#pragma once
// Whether two names name one file, as the system resolves them (links, and on Windows
// letter case and short names, alike): a save must never replace the very file it is
// made from.

#include <string>

// False when either does not exist, or cannot be looked at.
bool SameFile(const std::string& first, const std::string& second);
