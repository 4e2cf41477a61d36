#pragma once
// zorbal-render's input: title-page fields as JSON (RFC 8259, UTF-8). One object, an array
// of objects, or JSON Lines (one object a line). Read by nlohmann-json's event reader rather
// than into its document: a key given twice is seen, a number keeps the text it is written
// as, and a field's string is moved into its place.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "titlepage/TitlePage.h"

namespace render {

// The input is not JSON: `offset` is the byte (0-based) where reading stopped, `problem`
// what the user is told is wrong there.
struct MalformedJson {
  std::size_t offset;
  std::string problem = "malformed JSON";
};

// The input is JSON but not fields: what is wrong, for the user.
struct BadFields {
  std::string message;
};

// Reads one JSON object of fields from the whole of `text`. Keys are the field names; a
// text field is a string, or a number taken as the text it is written as (-0 and 1e2 stay
// "-0" and "1e2"); VariantOn is a boolean. A missing role key is the role above, any other
// missing key an empty field or off. Throws MalformedJson when the text is not one JSON
// value (a string holding half of a UTF-16 pair and a number beyond a double are named as
// such), BadFields when it is not one object of fields (an unknown key, a key given twice,
// a value of the wrong type). Malformed JSON anywhere wins over bad fields. Nesting has no
// limit of its own: the reader keeps it in a bit a level, not on the stack.
TTitlePageFields ReadFields(std::string_view text);

// What the whole input is.
enum class InputShape { Object, Array, Lines };

// Object: one JSON value that is not an array (ReadFields says what is wrong with it).
// Array: one JSON array. Lines: the first non-blank line is a whole JSON value of its own
// and another non-blank line follows.
InputShape ShapeOf(std::string_view text);

// Calls `record(offset, text)` for each element of the JSON array that is the whole of
// `text`, in order, with the element's own text and where it starts. Throws MalformedJson
// (before any call) when `text` is not one well-formed JSON array.
void ForEachElement(std::string_view text,
                    const std::function<void(std::size_t, std::string_view)>& record);

// Calls `record(offset, text)` for each non-blank line of `text` (its line end left out).
void ForEachLine(std::string_view text,
                 const std::function<void(std::size_t, std::string_view)>& record);

}  // namespace render
