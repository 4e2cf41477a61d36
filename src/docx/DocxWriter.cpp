// Writing the document to a file: through the one file-replacing primitive, so the
// target is either the whole new document or as it was.

#include "docx/DocxWriter.h"

#include "platform/rtl/FileExtension.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/SameFile.h"
#include "platform/rtl/WindowsErrors.h"

bool IsDocxName(std::string_view name) { return HasExtension(name, ".docx"); }

void WriteDocx(const std::vector<TTitlePageFields>& pages, const std::string& target,
               const std::string& keep) {
  if (!keep.empty() && SameFile(keep, target)) RaiseInOutError(kErrorSharingViolation);
  const std::string bytes = DocxBytes(pages, std::chrono::system_clock::now());
  // A saved document is a file of the user's like the HTML copy, not a private one.
  if (const Failure failure =
          FileReplacement::ReplaceWith(target, bytes, FileReplacement::Permissions::UserDefault))
    RaiseInOutError(failure.code);
}
