#pragma once
// One headless browser that prints pages to PDF, driven over its DevTools pipe: started at
// the first page, kept for the pages that follow (a batch), ended when this goes.
//
// Each page is printed in a state that nothing of another page reaches: one page target,
// navigated anew for each page, where no page can leave anything behind (no script runs,
// no request but the page's own is let through, nothing of it is cached or kept for a way
// back, and the blank page stands between two pages). Every request is stopped on its way: the one
// request for the page's own address, a name that never resolves, is answered with the page's bytes
// and a policy that allows nothing but inline styles, and every other one, in any frame, is refused
// in the one way that leaves the page where it is. Before printing, the page must still be at its
// address and be the document that was served. The PDF comes back over the pipe. No file of the
// page is written anywhere, and no file the browser wrote is read.

#include <memory>
#include <string>
#include <string_view>

#include "pdf/PdfWriter.h"

class PdfPrinter {
 public:
  // options.printer does not apply.
  explicit PdfPrinter(PdfOptions options = {});
  ~PdfPrinter();
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // The PDF of the document `document` (its bytes, as the working file holds them), whole,
  // within the time limit, which counts from this call (the browser's start included).
  // Failures: EPdfError (no browser, it failed, it ran out of time, no whole PDF),
  // EPdfCancelled; the browser is then ended, and the next page starts another.
  // `title`: the PDF's title (ForPrint in PrintSheet.h).
  std::string Print(std::string_view document, std::string_view title = {});

  struct Browser;

 private:
  PdfOptions options_;
  std::unique_ptr<Browser> browser_;
};
