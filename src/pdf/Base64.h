#pragma once
// Base64 (RFC 4648, with padding), the form in which the DevTools protocol carries bytes.

#include <optional>
#include <string>
#include <string_view>

std::string Base64Encoded(std::string_view bytes);
// None when `text` is not base64.
std::optional<std::string> Base64Decoded(std::string_view text);
