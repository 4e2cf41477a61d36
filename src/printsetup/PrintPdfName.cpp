/*
 * Derives the PDF's path from the working file's and moves on to numbered names while the
 * candidate is held open.
 */
#include "printsetup/PrintPdfName.h"

#include "platform/rtl/FileReplacement.h"

std::string PrintPdfName(const std::string& workFile) {
  const std::size_t folder = workFile.find_last_of("/\\");
  const std::size_t dot = workFile.rfind('.');
  // A dot inside a folder name is no extension: "a.b/temp" becomes "a.b/temp.pdf".
  const bool extension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
  const std::string stem = extension ? workFile.substr(0, dot) : workFile;
  std::string pdf = stem + ".pdf";
  // Ends: only so many files can be held open at once.
  for (int number = 2; FileReplacement::HeldOpen(pdf); ++number)
    pdf = stem + "-" + std::to_string(number) + ".pdf";
  return pdf;
}
