#pragma once
// Whether what the browser wrote is a whole PDF: a browser that runs out of disk part-way
// still exits 0, and what it leaves has no trailer.

#include <string_view>

// A header "%PDF-" at the start, "%%EOF" at the end (line ends and blanks after it
// allowed), and before that a "startxref" whose offset points inside the file, at a
// cross-reference table ("xref") or stream (an object's number).
bool IsWholePdf(std::string_view bytes);
