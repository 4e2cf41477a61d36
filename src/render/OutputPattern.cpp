/*
 * Parses an output name once into a list of pieces, fixed text or placeholders, then joins those
 * pieces anew for each record. Read comes first: a pattern without pieces gives an empty name.
 * NameFor cleans at two levels, a field's value by itself as it is added and then the whole path
 * part, because a reserved name can arise only when pieces are joined.
 */
#include "render/OutputPattern.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/rtl/WindowsErrors.h"
#include "render/FieldNames.h"

namespace render {
namespace {

// Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative, below 0x20; they are
// kept.
bool Unsafe(unsigned char c) {
  return c < 0x20 || c == 0x7F ||
         std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDeviceName(std::string_view stem) {
  std::string upper(stem);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
      upper == "CONOUT$") {
    return true;
  }
  if (!upper.starts_with("COM") && !upper.starts_with("LPT")) return false;
  const std::string_view digit = std::string_view(upper).substr(3);
  // Windows reserves COM¹ to COM³ and LPT¹ to LPT³ as well.
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "¹" ||
         digit == "²" || digit == "³";
}

}  // namespace

std::string SafeNamePiece(std::string_view value) {
  if (value.empty()) return "_";
  std::string piece;
  piece.reserve(value.size());
  for (const char c : value) piece.push_back(Unsafe(static_cast<unsigned char>(c)) ? '_' : c);
  return piece;
}

std::string SafeNamePart(std::string_view part) {
  std::string name(part);
  if (name.empty()) return name;
  if (name.front() == '.') name.front() = '_';
  // Runs after the leading dot is replaced, so ".." becomes "_." and then "__".
  for (auto it = name.rbegin(); it != name.rend() && (*it == '.' || *it == ' '); ++it) *it = '_';
  const std::string_view stem = std::string_view(name).substr(0, name.find('.'));
  // For "CON .txt" the stem "CON " is cut to "CON", giving "_CON .txt". A stem of blanks alone
  // gives npos + 1, which is 0, so an empty stem that matches no device.
  if (IsDeviceName(stem.substr(0, stem.find_last_not_of(' ') + 1))) name.insert(0, "_");
  return name;
}

Failure OutputPattern::Read(std::string_view text, OutputPattern& pattern) {
  std::vector<Piece> pieces;
  std::string fixed;
  const auto endFixed = [&] {
    if (!fixed.empty()) pieces.push_back({std::move(fixed)});
    fixed.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        fixed.push_back('}');
        ++i;
        continue;
      }
      return {kErrorInvalidData, "a lone '}' in the output name (write '}}' for one)"};
    }
    if (c != '{') {
      fixed.push_back(c);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      fixed.push_back('{');
      ++i;
      continue;
    }
    // The first '}' ends the name, so in "{#}}" the second one is read afresh and refused as a
    // lone brace.
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) {
      return {kErrorInvalidData, "an unclosed '{' in the output name (write '{{' for one)"};
    }
    const std::string_view name = text.substr(i + 1, close - i - 1);
    endFixed();
    if (name == "#") {
      pieces.push_back({{}, nullptr, true});
    } else {
      const auto* field = std::find_if(std::begin(kTextFields), std::end(kTextFields),
                                       [name](const auto& entry) { return entry.first == name; });
      if (field == std::end(kTextFields)) {
        return {kErrorInvalidData, "no field {" + std::string(name) +
                                       "} for the output name: the names are the text fields' "
                                       "keys, and {#} is the record's number"};
      }
      pieces.push_back({{}, field->second});
    }
    i = close;
  }
  endFixed();
  // Set only once the whole text has been read, so a failure leaves the caller's pattern as it
  // was.
  pattern.pieces_ = std::move(pieces);
  return {};
}

bool OutputPattern::HasPlaceholder() const {
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [](const Piece& piece) { return piece.field != nullptr || piece.number; });
}

std::string OutputPattern::NameFor(const TTitlePageFields& fields, std::size_t number) const {
  std::string name, part;
  bool built = false;  // whether a placeholder is in the part
  const auto endPart = [&] {
    // "COM{#}.pdf" for record 1 joins to "COM1.pdf" and becomes "_COM1.pdf"; neither piece alone
    // shows the device name.
    name += built ? SafeNamePart(part) : part;
    part.clear();
    built = false;
  };
  for (const Piece& piece : pieces_) {
    if (piece.number) {
      part += std::to_string(number);
      built = true;
    } else if (piece.field) {
      part += SafeNamePiece(fields.*piece.field);
      built = true;
    } else {
      // Only fixed text can end a part: separators in a field's value are already '_' here.
      for (const char c : piece.text) {
        if (IsSeparator(c)) {
          endPart();
          name.push_back(c);
        } else {
          part.push_back(c);
        }
      }
    }
  }
  // No separator follows the last part, so it is ended here.
  endPart();
  return name;
}

}  // namespace render
