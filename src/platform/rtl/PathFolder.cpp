/*
 * Cuts the path purely as text; the disk is not asked.
 */
#include "platform/rtl/PathFolder.h"

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const auto slash = path.find_last_of("/\\");
#else
  const auto slash = path.rfind('/');
#endif
  if (slash == std::string::npos) return ".";
  // The root keeps its slash, or nothing would remain.
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}
