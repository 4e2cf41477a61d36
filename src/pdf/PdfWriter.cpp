// The PDF writer: a sealed copy of the document with the print sheet, a private folder
// for everything of the browser's, a headless browser printing the copy there, and only
// a whole PDF copied over the target in one step.

#include "pdf/PdfWriter.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "pdf/BrowserOutput.h"
#include "pdf/FileUrl.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "pdf/PrintSheet.h"
#include "pdf/SealedPage.h"
#include "pdf/WholePdf.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileExtension.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/Process.h"
#include "platform/rtl/SameFile.h"
#include "platform/rtl/WindowsErrors.h"

namespace {

// Paths are UTF-8 text inside the program; the file system library takes them as such.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// How much of what the browser printed is read back for the message.
constexpr std::size_t kOutputRead = 64 * 1024;
// A title page is tens of kilobytes; past this the browser's output is not ours.
constexpr std::size_t kLargestPdf = 64 * 1024 * 1024;

// The copy of the document, the browser's profile, its temporary files, what it
// printed and its PDF, in one folder of our own that goes with everything in it,
// whatever happens; one that a killed run left goes at the next run.
class PrivateFolder {
 public:
  explicit PrivateFolder(const pdf_files::BrowserUser& browser)
      : path_(pdf_files::MakePrivateFolder(browser, hold_)) {}
  ~PrivateFolder() { pdf_files::RemoveFolder(path_, std::move(hold_)); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& Path() const { return path_; }
  // A file in the folder, joined by the system's own separator.
  std::string File(const char* name) const {
    const std::u8string joined = (PathOf(path_) / name).u8string();
    return std::string(joined.begin(), joined.end());
  }

 private:
  file_api::FileHandle hold_;
  std::string path_;
};

std::string ReadWhole(const std::string& source) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const int code = file_api::Open(source, file_api::Access::Read, handle))
    RaiseInOutError(code);
  file_api::FileHandle held(handle);
  std::string bytes;
  // No limit of its own: the working file is what the HTML save reads too.
  if (const file_api::Failure failure = file_api::ReadToEnd(held.get(), bytes.max_size(), bytes))
    RaiseInOutError(failure.code);
  if (const int code = file_api::Close(held.release())) RaiseInOutError(code);
  return bytes;
}

std::vector<std::string> BrowserArguments(const std::string& browser, const std::string& profile,
                                          const std::string& output, const std::string& page) {
  return {
      browser,
      "--headless",
      "--disable-gpu",
      "--no-pdf-header-footer",
      // A fresh profile with nothing to set up, fetch or report: no first-run pages, no
      // sync, extensions, component updates or other background traffic.
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-extensions",
      "--disable-sync",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-default-apps",
      "--disable-domain-reliability",
      "--disable-client-side-phishing-detection",
      "--disable-breakpad",
      "--no-pings",
      "--metrics-recording-only",
      // No network at all, whatever asks for it: every name resolves to nothing, and
      // what needs no name (an address) goes to a proxy that is not there.
      "--host-resolver-rules=MAP * ~NOTFOUND",
      "--proxy-server=socks5://255.255.255.255:9",
      "--proxy-bypass-list=<-loopback>",
      "--user-data-dir=" + profile,
      "--print-to-pdf=" + output,
      FileUrl(page),
  };
}

// What the browser left at `path`: at most `limit` bytes of it. A read that fails
// part-way leaves what came before it, which the caller reads as it can.
struct Left {
  pdf_files::LeftKind kind = pdf_files::LeftKind::Missing;
  std::string bytes;
};

Left ReadLeft(const std::string& path, std::size_t limit) {
  Left left;
  if (const file_api::FileHandle file = pdf_files::OpenLeft(path, left.kind)) {
    (void)file_api::ReadToEnd(file.get(), limit, left.bytes);
    if (left.bytes.size() > limit) left.bytes.resize(limit);
  }
  return left;
}

}  // namespace

bool IsPdfName(std::string_view name) { return HasExtension(name, ".pdf"); }

std::string PdfOf(std::string_view document, const PdfOptions& options) {
  const std::optional<std::string> browser =
      options.browser ? options.browser : FindBrowser(SystemBrowserPlaces());
  if (!browser) throw EPdfError(pdf_messages::NoBrowser());
  const pdf_files::BrowserUser user = pdf_files::BrowserUserFor();
  if (user.missing) throw EPdfError(pdf_messages::NoBrowserUser());

  pdf_files::RemoveLeftFolders(user);
  const PrivateFolder folder(user);
  // The browser writes only inside the private folder, which it may own (as root): the
  // target's folder is never the browser's to write in, and nothing it leaves there is
  // taken but a file of its own.
  const std::string page = folder.File("page.html");
  const std::string output = folder.File("page.pdf");
  const std::string log = folder.File("browser.log");
  if (const int code = pdf_files::WriteNew(page, WithPrintSheet(Sealed(document)), user))
    RaiseInOutError(code);
  const auto said = [&log] { return FirstSayingLine(ReadLeft(log, kOutputRead).bytes); };

  ProcessOptions run;
  run.outputFile = log;
  run.timeLimit = options.timeLimit;
  run.environment = pdf_files::BrowserEnvironment(folder.Path(), user);
  run.cancelled = options.cancelled;
  run.userId = user.user;
  run.groupId = user.group;
  run.noNetwork = true;
  const ProcessResult result =
      RunProcess(BrowserArguments(*browser, folder.File("profile"), output, page), run);
  switch (result.ending) {
    case ProcessResult::Ending::NotStarted:
      throw EPdfError(pdf_messages::NotStarted(*browser, result.code));
    case ProcessResult::Ending::TimedOut:
      throw EPdfError(pdf_messages::TimedOut(options.timeLimit));
    case ProcessResult::Ending::Cancelled:
      throw EPdfCancelled(pdf_messages::Cancelled());
    case ProcessResult::Ending::Signalled:
      throw EPdfError(pdf_messages::Killed(result.code, said()));
    case ProcessResult::Ending::Exited:
      if (result.code != 0) throw EPdfError(pdf_messages::Failed(result.code, said()));
      break;
    case ProcessResult::Ending::LeftRunning:
      break;
  }
  const Left pdf = ReadLeft(output, kLargestPdf);
  if (pdf.kind == pdf_files::LeftKind::NotAFile) throw EPdfError(pdf_messages::NotAFile());
  if (!IsWholePdf(pdf.bytes)) {
    // A browser that runs out of room still ends well, with the PDF cut short or none.
    if (pdf_files::DiskFull(folder.Path())) RaiseInOutError(kErrorDiskFull);
    if (!pdf.bytes.starts_with("%PDF-")) throw EPdfError(pdf_messages::NothingWritten(said()));
    throw EPdfError(pdf_messages::Incomplete(said()));
  }
  return pdf.bytes;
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
    if (!trial.Begin(target, FileReplacement::Permissions::UserDefault))
      RaiseInOutError(trial.WindowsCode());
  }
  const std::string pdf = PdfOf(document, options);
  if (const int code =
          FileReplacement::ReplaceWith(target, pdf, FileReplacement::Permissions::UserDefault))
    RaiseInOutError(code);
}

void WritePdfOfFile(const std::string& source, const std::string& target,
                    const PdfOptions& options) {
  const std::string document = ReadWhole(source);
  // The PDF would replace the very document it is made of. The HTML save refuses this
  // with a sharing violation, since the file is open for reading; so does this one.
  if (SameFile(source, target)) RaiseInOutError(kErrorSharingViolation);
  WritePdf(document, target, options);
}
