/*
 * Chooses the output type from the last path part alone, so the dot in "v1.2/page" counts for
 * nothing and the name gives HTML.
 */
#include "render/OutputType.h"

#include "platform/rtl/FileExtension.h"

namespace render {

std::optional<OutputType> TypeOfName(std::string_view pattern) {
  const std::size_t lastPart = pattern.find_last_of("/\\");
  const std::string_view name =
      lastPart == std::string_view::npos ? pattern : pattern.substr(lastPart + 1);
  // An empty last part, as in "pages/", also ends here.
  if (name.find('.') == std::string_view::npos) return OutputType::Html;
  if (HasExtension(name, ".html") || HasExtension(name, ".htm")) return OutputType::Html;
  if (HasExtension(name, ".pdf")) return OutputType::Pdf;
  if (HasExtension(name, ".docx")) return OutputType::Docx;
  return std::nullopt;
}

}  // namespace render
