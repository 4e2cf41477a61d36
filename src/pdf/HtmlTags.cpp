#include "pdf/HtmlTags.h"

#include <algorithm>
#include <cctype>

std::size_t AfterOpeningTag(std::string_view document, std::string_view tag) {
  const auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  for (std::size_t at = document.find('<'); at != std::string_view::npos;
       at = document.find('<', at + 1)) {
    const std::string_view rest = document.substr(at + 1);
    if (rest.size() <= tag.size()) break;
    if (!std::equal(tag.begin(), tag.end(), rest.begin(),
                    [&](char a, char b) { return a == lower(b); }))
      continue;
    const char next = rest[tag.size()];
    if (next != '>' && !std::isspace(static_cast<unsigned char>(next))) continue;
    const std::size_t close = document.find('>', at);
    return close == std::string_view::npos ? close : close + 1;
  }
  return std::string_view::npos;
}

std::size_t CaseInsensitiveFind(std::string_view document, std::string_view text,
                                std::size_t from) {
  for (std::size_t at = from; at + text.size() <= document.size(); ++at) {
    if (std::equal(text.begin(), text.end(), document.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char a, char b) {
                     return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
                   }))
      return at;
  }
  return std::string_view::npos;
}
