#pragma once
// The print-ready PDF of the title page: one A4 page, exactly as the browser that shows
// the page draws it, with no header, footer or margins of the browser's own.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class PdfPrinter;

struct PdfOptions {
  // The browser to run; none: the first one found (FindBrowser, SystemBrowserPlaces).
  std::optional<std::string> browser;
  // Past it the browser is ended and the save fails.
  std::chrono::milliseconds timeLimit = std::chrono::seconds(60);
  // Asked every few milliseconds while the browser runs, on the calling thread; true
  // ends the browser and the save fails with EPdfCancelled. None: it runs to its end.
  std::function<bool()> cancelled;
  // The browser to print with, kept for a batch of pages (PdfPrinter.h). None: one of its
  // own, for this call only.
  PdfPrinter* printer = nullptr;
  // The PDF's title: the work's name, as typed. Empty: the page's own title.
  std::string title;
};

// Whether a file name asks for a PDF: it ends in ".pdf", in any case.
bool IsPdfName(std::string_view name);

// The PDF of the document `document` (its bytes, as the working file holds them), checked
// whole; for a caller that sends it elsewhere than a file of its own. Failures: as
// WritePdf's, the target's aside.
std::string PdfOf(std::string_view document, const PdfOptions& options = {});

// Writes the PDF of the document `document` (its bytes, as the working file holds them)
// to `target`. The target is replaced only by a whole PDF: on every failure an existing
// file there keeps its content. Failures: EPdfError (browser missing, failed, out of
// time, no whole PDF; EPdfCancelled when asked to stop), EInOutError (the target's
// folder or the target itself, a full disk).
//
// The browser sees the page and nothing else (PdfPrinter.h): no script, no other file,
// no network; it runs sandboxed, as root too (then under a user id of its own), and
// ends when the caller ends.
void WritePdf(std::string_view document, const std::string& target, const PdfOptions& options = {});

// The same for the document in the file `source` as it is on disk; a source that cannot
// be read fails as the HTML save does, before the target is touched.
void WritePdfOfFile(const std::string& source, const std::string& target,
                    const PdfOptions& options = {});
