#pragma once
// Finding a program by its name on PATH, the one search every program the project
// starts goes through. POSIX only: Windows programs are found by their own places.

#include <optional>
#include <string>

// The absolute path of the first executable regular file called `name` in the folders
// of `path` (a PATH value: folders separated by ':'). Empty and relative entries are
// skipped: they mean the current folder, where the working file and whatever stands
// beside it live, and no program is ever started from there.
std::optional<std::string> FindProgramOn(const std::string& name, const std::string& path);

// The same on the caller's PATH; none when PATH is not set.
std::optional<std::string> FindProgram(const std::string& name);
