#pragma once
// Text from outside (a JSON key, a file name, what a browser printed) as a message shows
// it: a control character in it could set the terminal's title, move its cursor or hide
// what follows, so it is written as an escape instead.

#include <string>
#include <string_view>

namespace render {

// `text` with each control character (U+0000..U+001F, U+007F..U+009F) as "\u001b" and
// each byte of an ill-formed UTF-8 part as "\xff"; everything else, backslashes too, as
// it is.
std::string Printable(std::string_view text);

}  // namespace render
