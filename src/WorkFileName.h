#pragma once
// The working file: the document the Create command writes, shows and the Save command copies.
// Always this relative name, so it lies in the current directory of the moment.

inline constexpr const char* WorkFileName = "temp.html";
