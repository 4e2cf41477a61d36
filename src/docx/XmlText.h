#pragma once
// Text as XML character data and attribute values.

#include <string>
#include <string_view>

// Appends `utf8` with & < > " escaped. Every character XML 1.0 can hold is kept as it
// is; the few it cannot (the C0 controls other than tab, line feed and carriage return,
// U+FFFE and U+FFFF) are dropped, as the page shows them as nothing either, and an
// ill-formed UTF-8 sequence becomes U+FFFD.
void AppendXmlText(std::string& out, std::string_view utf8);
