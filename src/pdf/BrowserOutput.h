#pragma once
// What the browser printed, reduced to the one line the user is shown.

#include <string>
#include <string_view>

// The first line that says something: Chromium's own log prefix
// ("[pid:tid:date:ERROR:file.cc(12)] ") is taken off, and the lines known to be noise
// on any machine are skipped (no session bus; the distribution's start script tripping
// over its own test). Cut to a readable length; bytes that are not UTF-8 become '?', control
// characters are shown escaped (pdf_messages::Shown).
std::string FirstSayingLine(std::string_view output);
