#pragma once
// Where the print button puts the print-ready PDF: beside the working file, under its
// name with ".pdf", replaced at each press.

#include <string>

// "temp.pdf" for the working file "temp.html". Where a viewer still holds that file open
// so that it cannot be replaced (Windows), the first of "temp-2.pdf", "temp-3.pdf", ...
// that none holds: the press still shows the page, in a window of its own.
std::string PrintPdfName(const std::string& workFile);
