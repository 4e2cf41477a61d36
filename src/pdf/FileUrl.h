#pragma once
// The file: URL of an absolute path, for the browser's command line.

#include <string>

// "/tmp/a b/page.html" -> "file:///tmp/a%20b/page.html";
// "C:\Temp\page.html" -> "file:///C:/Temp/page.html". Every byte that is not a letter,
// digit or one of "-._~/:" is percent-encoded, so a URL never holds a blank, a '#' or '?'.
std::string FileUrl(const std::string& absolutePath);
