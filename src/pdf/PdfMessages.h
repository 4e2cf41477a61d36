#pragma once
// Every text the PDF writer shows the user, in one place. Russian, like the window.

#include <chrono>
#include <string>

namespace pdf_messages {

// No Chromium-family browser was found.
std::string NoBrowser();
// The browser at `path` could not be started; `code` is the system's error.
std::string NotStarted(const std::string& path, int code);
// The browser ended with a non-zero exit code, or (POSIX) by a signal; `said` is the first
// line of what it printed (may be empty).
std::string Failed(int exitCode, const std::string& said);
std::string Killed(int signal, const std::string& said);
// It ended well but left no PDF.
std::string NothingWritten(const std::string& said);
// It ran past the time limit and was ended.
std::string TimedOut(std::chrono::milliseconds limit);

}  // namespace pdf_messages
