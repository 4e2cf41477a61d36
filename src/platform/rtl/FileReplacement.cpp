// What every platform's FileReplacement shares (FileReplacement_posix.cpp,
// FileReplacement_win32.cpp).

#include "platform/rtl/FileReplacement.h"

// Runs one whole replacement on a local object, whose destructor drops an uncommitted temporary
// file.
int FileReplacement::ReplaceWith(const std::string& target, std::string_view bytes,
                                 Permissions permissions) {
  FileReplacement replacement;
  // The chain stops at the first failure, so no later step overwrites the error that WindowsCode
  // reports.
  const bool replaced =
      replacement.Begin(target, permissions) && replacement.Write(bytes) && replacement.Commit();
  return replaced ? 0 : replacement.WindowsCode();
}
