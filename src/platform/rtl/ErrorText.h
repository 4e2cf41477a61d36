#pragma once
// The text the error box shows for an exception's message.

#include <string>

// Appends "." when the message is not empty and its last byte is above the full
// stop (0x2E): "abc" gains one, "x'" and "x." do not.
std::string ErrorBoxText(const std::string& message);
