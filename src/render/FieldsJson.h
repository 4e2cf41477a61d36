#pragma once
// zorbal-render's input: title-page fields as JSON (RFC 8259, UTF-8). One object, an array
// of objects, or JSON Lines (one object a line). Read by nlohmann-json's event reader rather
// than into its document: a key given twice is seen, a number keeps the text it is written
// as, and a field's string is moved into its place.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/Failure.h"
#include "titlepage/TitlePage.h"

namespace render {

// Where a byte of the text read is, as a message names it ("line 2, column 7"), given its
// offset (0-based) in that text: the caller's, who knows where the text stands in its input.
using Where = std::function<std::string(std::size_t offset)>;

// Reads one JSON object of fields from the whole of `text` into `fields`. Keys are the field
// names; a text field is a string, or a number taken as the text it is written as (-0 and
// 1e2 stay "-0" and "1e2"); VariantOn is a boolean. A missing role key is the role above,
// any other missing key an empty field or off.
// Fails with kErrorInvalidData and the user's words: when the text is not one JSON value,
// what is wrong and `where` reading stopped ("malformed JSON at line 1, column 9"; a string
// holding half of a UTF-16 pair and a number beyond a double are named as such); when it is
// not one object of fields, what is wrong with them (an unknown key, a key given twice, a
// value of the wrong type). Malformed JSON anywhere wins over bad fields. Nesting has no
// limit of its own: the reader keeps it in a bit a level, not on the stack.
Failure ReadFields(std::string_view text, const Where& where, TTitlePageFields& fields);

// What the whole input is.
enum class InputShape { Object, Array, Lines };

// Object: one JSON value that is not an array (ReadFields says what is wrong with it).
// Array: one JSON array. Lines: the first non-blank line is a whole JSON value of its own
// and another non-blank line follows.
InputShape ShapeOf(std::string_view text);

// Calls `record(offset, text)` for each element of the JSON array that is the whole of
// `text`, in order, with the element's own text and where it starts. Fails as ReadFields
// does for malformed JSON, before any call, when `text` is not one well-formed JSON array.
Failure ForEachElement(std::string_view text, const Where& where,
                       const std::function<void(std::size_t, std::string_view)>& record);

// Calls `record(offset, text)` for each non-blank line of `text` (its line end left out).
void ForEachLine(std::string_view text,
                 const std::function<void(std::size_t, std::string_view)>& record);

}  // namespace render
