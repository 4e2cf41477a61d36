// Writing the document to a file: through the one file-replacing primitive, so the
// target is either the whole new document or as it was.

#include "docx/DocxWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/rtl/WindowsErrors.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/InOutError.h"

namespace {

// Paths are UTF-8 text inside the program; the file system library takes them as such.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool IsDocxName(std::string_view name) {
  constexpr std::string_view kExtension = ".docx";
  return name.size() >= kExtension.size() &&
         std::equal(
             kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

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
