#pragma once
// The print style sheet that makes the page one A4 sheet with no margins of the
// browser's own: the document's body margins are then the printed margins.

#include <string>
#include <string_view>

inline constexpr std::string_view kPrintSheet = "@page{size:A4;margin:0}";

// A copy of the document with the print sheet as the first rule of its first style
// element; a document without one gets a style element of its own at the start of its
// head, or at the very start when it has no head either. Nothing else changes.
std::string WithPrintSheet(std::string_view document);
