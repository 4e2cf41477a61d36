#pragma once
// Every text the PDF writer shows the user, in one place. Russian, like the window.

#include <chrono>
#include <string>

namespace pdf_messages {

// No Chromium-family browser was found: for a save to PDF, and for the print button,
// whose PDF is the one printed.
std::string NoBrowser();
std::string NoBrowserToPrint();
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
// It left a PDF that stops part-way (no trailer): not the disk, as far as we can tell.
std::string Incomplete(const std::string& said);
// The system's temporary folder `folder` cannot take the private folder; `reason` is the
// system's.
std::string NoTemporaryFolder(const std::string& folder, const std::string& reason);
// Run as root with no user id free to run the browser under.
std::string NoBrowserUser();
// The browser refused a step of the print; `said` is its reason.
std::string Refused(const std::string& said);
// The page was not, when it was to be printed, the one the browser was given.
std::string NotThePage();
// The user cancelled the save.
std::string Cancelled();
// Any outside text as a message shows it: control characters escaped ("\u001B"), so
// that none of them acts on a terminal or a box.
std::string Shown(const std::string& text);

}  // namespace pdf_messages
