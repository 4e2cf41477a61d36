// Writing the document to a file: through the one file-replacing primitive, so the
// target is either the whole new document or as it was.

#include "docx/DocxWriter.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/FileExtension.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/WindowsErrors.h"

namespace {

// Paths are UTF-8 text inside the program; the file system library takes them as such.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool IsDocxName(std::string_view name) { return HasExtension(name, ".docx"); }

void WriteDocx(const std::vector<TTitlePageFields>& pages, const std::string& target,
               const std::string& keep) {
  std::error_code error;
  if (!keep.empty() && std::filesystem::equivalent(PathOf(keep), PathOf(target), error))
    RaiseInOutError(kErrorSharingViolation);
  const std::string bytes = DocxBytes(pages, std::chrono::system_clock::now());
  // A saved document is a file of the user's like the HTML copy, not a private one.
  FileReplacement replacement;
  if (!replacement.Begin(target, FileReplacement::Permissions::UserDefault) ||
      !replacement.Write(bytes) || !replacement.Commit())
    RaiseInOutError(replacement.WindowsCode());
}
