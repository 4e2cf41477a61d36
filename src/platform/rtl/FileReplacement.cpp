// What every platform's FileReplacement shares (FileReplacement_posix.cpp,
// FileReplacement_win32.cpp).

#include "platform/rtl/FileReplacement.h"

// Carries one local replacement through its steps in order, stopping at the first that fails.
Failure FileReplacement::ReplaceWith(const std::string& target, std::string_view bytes,
                                     Permissions permissions) {
  FileReplacement replacement;
  if (Failure failure = replacement.Begin(target, permissions)) return failure;
  if (Failure failure = replacement.Write(bytes)) return failure;
  // On POSIX a failure here can come after the rename, with the target already replaced.
  return replacement.Commit();
}
