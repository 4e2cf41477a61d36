// The PDF writer: the page printed by a headless browser (PdfPrinter), and only a whole
// PDF copied over the target in one step.

#include "pdf/PdfWriter.h"

#include "pdf/PdfPrinter.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileExtension.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/SameFile.h"
#include "platform/rtl/WindowsErrors.h"

namespace {

std::string ReadWhole(const std::string& source) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const Failure failure = file_api::Open(source, file_api::Access::Read, handle))
    RaiseInOutError(failure.code);
  file_api::FileHandle held(handle);
  std::string bytes;
  // No limit of its own: the working file is what the HTML save reads too.
  if (const Failure failure = file_api::ReadToEnd(held.get(), bytes.max_size(), bytes))
    RaiseInOutError(failure.code);
  if (const Failure failure = file_api::Close(held.release())) RaiseInOutError(failure.code);
  return bytes;
}

}  // namespace

bool IsPdfName(std::string_view name) { return HasExtension(name, ".pdf"); }

std::string PdfOf(std::string_view document, const PdfOptions& options) {
  if (options.printer) return options.printer->Print(document, options.title);
  return PdfPrinter(options).Print(document, options.title);
}

void WritePdf(std::string_view document, const std::string& target, const PdfOptions& options) {
  // The PDF replaces the target only whole, through a temporary file beside it. Tried
  // first: a folder that is gone or closed to us, or a read-only target, is told before
  // the browser runs, with the code the HTML save gives for it. Only tried: the
  // temporary stands beside the target for the moment of the copy, not for as long as
  // the browser runs. A saved PDF is a file of the user's like the HTML copy, not a
  // private one.
  {
    FileReplacement trial;
    if (const Failure failure = trial.Begin(target, FileReplacement::Permissions::UserDefault))
      RaiseInOutError(failure.code);
  }
  const std::string pdf = PdfOf(document, options);
  if (const Failure failure =
          FileReplacement::ReplaceWith(target, pdf, FileReplacement::Permissions::UserDefault))
    RaiseInOutError(failure.code);
}

void WritePdfOfFile(const std::string& source, const std::string& target,
                    const PdfOptions& options) {
  const std::string document = ReadWhole(source);
  // The PDF would replace the very document it is made of. The HTML save refuses this
  // with a sharing violation, since the file is open for reading; so does this one.
  if (SameFile(source, target)) RaiseInOutError(kErrorSharingViolation);
  WritePdf(document, target, options);
}
