/*
 * Works backwards from the end of the bytes to the last startxref, then looks once at the place
 * its number names; nothing in between is parsed.
 */
#include "pdf/WholePdf.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

}  // namespace

bool IsWholePdf(std::string_view bytes) {
  if (!bytes.starts_with("%PDF-")) return false;
  std::string_view body = bytes;
  while (!body.empty() && IsBlank(body.back())) body.remove_suffix(1);
  if (!body.ends_with("%%EOF")) return false;
  body.remove_suffix(5);
  const std::size_t keyword = body.rfind("startxref");
  if (keyword == std::string_view::npos) return false;
  std::size_t at = keyword + 9;
  while (at < body.size() && IsBlank(body[at])) ++at;
  std::size_t offset = 0;
  std::size_t digits = 0;
  for (; at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])); ++at, ++digits) {
    // Checked before each further digit, so a long run of digits is refused before offset can
    // overflow.
    if (offset > bytes.size()) return false;
    offset = offset * 10 + static_cast<std::size_t>(body[at] - '0');
  }
  // An offset below keyword also keeps table non-empty, which front() below relies on.
  if (digits == 0 || offset >= keyword) return false;
  while (at < body.size() && IsBlank(body[at])) ++at;
  if (at != body.size()) return false;
  const std::string_view table = bytes.substr(offset);
  return table.starts_with("xref") || std::isdigit(static_cast<unsigned char>(table.front()));
}
