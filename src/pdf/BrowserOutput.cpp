/*
 * Goes through the output line by line, taking off trailing blanks and a bracketed prefix, until a
 * line is left that is neither empty nor noise; Readable then cuts that line and has it escaped.
 */
#include "pdf/BrowserOutput.h"

#include "pdf/PdfMessages.h"
#include "platform/rtl/Utf8.h"

namespace {

constexpr std::size_t kShownCharacters = 200;

// The prefix is tested apart from the text: a line logged with "dbus" in its brackets is dropped,
// while a message that merely mentions the word is kept.
bool IsNoise(std::string_view prefix, std::string_view text) {
  return prefix.find("dbus") != std::string_view::npos ||
         text.find("org.freedesktop.DBus") != std::string_view::npos ||
         text.ends_with("unexpected operator");
}

std::string Readable(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size() && characters < kShownCharacters; ++characters) {
    const char32_t code = utf8::Next(text, pos);
    utf8::Append(shown, code == utf8::kReplacement ? U'?' : code);
  }
  if (characters == kShownCharacters) shown += "…";
  return pdf_messages::Shown(shown);
}

}  // namespace

std::string FirstSayingLine(std::string_view output) {
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    // For a last line with no newline, end + 1 would wrap to 0 and give the same text again for
    // ever; the empty view ends the loop.
    output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    std::string_view prefix;
    if (line.starts_with('[')) {
      if (const std::size_t close = line.find("] "); close != std::string_view::npos) {
        prefix = line.substr(0, close + 1);
        line.remove_prefix(close + 2);
      }
    }
    if (line.empty() || IsNoise(prefix, line)) continue;
    return Readable(line);
  }
  return {};
}
