#pragma once
// The name of the file zorbal-render writes for one record: the -o argument, in which
// {Field} stands for the record's value of a text field, {#} for its number (from 1)
// and {{ and }} for one brace. Outside input never picks a folder or a device: each value
// has its separators and the characters Windows forbids replaced (SafeNamePiece), and
// then each part of the path that a placeholder is in is made a name that Windows and
// Linux both keep as written (SafeNamePart). Parts of the pattern's own text alone
// ("..", "C:", an absolute path) are the user's and stay as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Failure.h"
#include "titlepage/TitlePage.h"

namespace render {

// `value` as text inside one name, on Linux and on Windows alike: '/', '\', the
// characters Windows forbids in names (: * ? " < > |) and control characters become '_';
// an empty value is "_", so that no part of a path is left empty.
std::string SafeNamePiece(std::string_view value);

// One part of a path (between separators) as a name that Windows keeps as written and
// that is no device: a leading '.' (no "..", no hidden file) and trailing '.' and ' '
// (which Windows drops) become '_'; a part whose stem (before its first '.', trailing
// blanks aside) is a Windows device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9,
// LPT0-9, COM¹²³, LPT¹²³, in any case) gets a leading '_'.
std::string SafeNamePart(std::string_view part);

class OutputPattern {
 public:
  // Reads `text` into `pattern`. Fails with kErrorInvalidData, saying what is wrong, for an
  // unknown field name, an unclosed '{' or a lone '}'.
  static Failure Read(std::string_view text, OutputPattern& pattern);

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
