#pragma once
// The one command-line string of a Windows process, built from an argument vector so
// that the program's own parser (CommandLineToArgvW, the C run-time's) gets back exactly
// those arguments: blanks, quotes and backslashes included.

#include <string>
#include <vector>

std::string WindowsCommandLine(const std::vector<std::string>& argv);
