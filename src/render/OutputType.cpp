#include "render/OutputType.h"

#include <string>

namespace render {

std::optional<OutputType> TypeOfName(std::string_view pattern) {
  const std::size_t lastPart = pattern.find_last_of("/\\");
  const std::string_view name =
      lastPart == std::string_view::npos ? pattern : pattern.substr(lastPart + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return OutputType::Html;
  std::string extension(name.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".html" || extension == ".htm") return OutputType::Html;
  if (extension == ".pdf") return OutputType::Pdf;
  if (extension == ".docx") return OutputType::Docx;
  return std::nullopt;
}

}  // namespace render
