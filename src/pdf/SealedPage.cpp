// Sealing the page: a byte scan over the document's Windows-1251 bytes as they are,
// case-insensitive on the ASCII names, the way the browser's tokenizer reads tags.

#include "pdf/SealedPage.h"

#include <algorithm>
#include <cctype>

#include "pdf/HtmlTags.h"

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Walks the attributes of the tag whose name starts at `at`; renames each http-equiv
// whose value is not Content-Type. Returns the position after the tag.
std::size_t NeutraliseTag(std::string& copy, std::size_t at) {
  while (at < copy.size() && !IsBlank(copy[at]) && copy[at] != '/' && copy[at] != '>') ++at;
  while (at < copy.size() && copy[at] != '>') {
    if (IsBlank(copy[at]) || copy[at] == '/') {
      ++at;
      continue;
    }
    const std::size_t name = at;
    while (at < copy.size() && !IsBlank(copy[at]) && copy[at] != '/' && copy[at] != '>' &&
           copy[at] != '=')
      ++at;
    const std::size_t nameEnd = at;
    while (at < copy.size() && IsBlank(copy[at])) ++at;
    std::string_view value;
    if (at < copy.size() && copy[at] == '=') {
      ++at;
      while (at < copy.size() && IsBlank(copy[at])) ++at;
      if (at < copy.size() && (copy[at] == '"' || copy[at] == '\'')) {
        const std::size_t close = copy.find(copy[at], at + 1);
        const std::size_t end = close == std::string::npos ? copy.size() : close;
        value = std::string_view(copy).substr(at + 1, end - at - 1);
        at = end == copy.size() ? end : end + 1;
      } else {
        const std::size_t start = at;
        while (at < copy.size() && !IsBlank(copy[at]) && copy[at] != '>') ++at;
        value = std::string_view(copy).substr(start, at - start);
      }
    }
    if (SameText(std::string_view(copy).substr(name, nameEnd - name), "http-equiv") &&
        !SameText(value, "content-type"))
      copy.replace(name, nameEnd - name, "data-equiv");
  }
  return at;
}

}  // namespace

std::string Sealed(std::string_view document) {
  std::string copy(document);
  for (std::size_t at = copy.find('<'); at != std::string::npos; at = copy.find('<', at)) {
    ++at;
    if (at < copy.size() && std::isalpha(static_cast<unsigned char>(copy[at])))
      at = NeutraliseTag(copy, at);
  }
  const std::string policy =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kPagePolicy) + "\">";
  const std::size_t head = AfterOpeningTag(copy, "head");
  copy.insert(head == std::string::npos ? 0 : head, policy);
  return copy;
}
