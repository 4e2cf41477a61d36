#pragma once
// The name of the file zorbal-render writes for one record: the -o argument, in which
// {Field} stands for the record's value of a text field, {#} for its number (from 1)
// and {{ and }} for one brace. A value becomes one safe piece of a file name before it
// is put in (SafeNamePiece), so that no field can lead the file anywhere the pattern's
// own folders do not: outside input never picks a folder or a device.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "titlepage/TitlePage.h"

namespace render {

// `value` as a piece of a file name that is one name on Linux and on Windows alike:
// '/', '\', the characters Windows forbids in names (: * ? " < > |) and control
// characters become '_', and so do a leading '.' (no ".." and no hidden file) and
// trailing '.' and ' ' (which Windows drops); an empty value is "_"; a value whose stem
// (before its first '.') is a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9)
// gets a leading '_'.
std::string SafeNamePiece(std::string_view value);

class OutputPattern {
 public:
  // Throws std::invalid_argument, saying what is wrong, for an unknown field name, an
  // unclosed '{' or a lone '}'.
  explicit OutputPattern(std::string_view pattern);

  // Whether the pattern holds a field or the record's number.
  bool HasPlaceholder() const;
  // The name for one record.
  std::string NameFor(const TTitlePageFields& fields, std::size_t number) const;

 private:
  struct Piece {
    std::string text;  // fixed text, when field is null
    const std::string TTitlePageFields::*field = nullptr;
    bool number = false;
  };
  std::vector<Piece> pieces_;
};

}  // namespace render
