#pragma once
// The folder part of a path, for the few places that must name or open the folder a
// file lives in.

#include <string>

// "a/b/c.reg" → "a/b", "/c.reg" → "/", "c.reg" → "." (the current folder). On Windows a
// backslash separates as well as a slash.
std::string FolderOf(const std::string& path);
