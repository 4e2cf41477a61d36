#pragma once
// Where the working file goes when the menu started the program. A menu start has the
// home folder as its current folder, where "temp.html" would lie among the user's own
// folders and be hard to find; the program then works in a folder of its own in the
// documents folder. Started from a terminal, the current folder stays: the relative
// name "temp.html" always means the current folder of the moment.

#include <filesystem>

// The documents folder of the XDG user dirs (user-dirs.dirs; ~/Documents without one),
// with "Zorbal" appended.
std::filesystem::path MenuWorkFolder();

// Makes MenuWorkFolder() when it is missing and makes it the current folder. When that
// fails, the current folder stays and one line on standard error says why: the window
// is still worth opening, and Create reports a folder it cannot write as it always does.
void EnterMenuWorkFolder();
