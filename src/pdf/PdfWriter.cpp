// The PDF writer: a copy of the document with the print sheet, a private profile, and a
// headless browser printing the copy to a temporary file beside the target.

#include "pdf/PdfWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "pdf/BrowserOutput.h"
#include "pdf/FileUrl.h"
#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "pdf/PrintSheet.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FindBrowser.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/Process.h"

namespace {

// Paths are UTF-8 text inside the program; the file system library takes them as such.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// How much of what the browser printed is read back for the message.
constexpr std::size_t kOutputRead = 64 * 1024;

// The copy of the document, the browser's profile and what it printed, in one folder of
// our own that goes with everything in it, whatever happens.
class PrivateFolder {
 public:
  PrivateFolder() : path_(pdf_files::MakePrivateFolder()) {}
  ~PrivateFolder() { pdf_files::RemoveAll(path_); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // A file in the folder, joined by the system's own separator.
  std::string File(const char* name) const {
    const std::u8string joined = (PathOf(path_) / name).u8string();
    return std::string(joined.begin(), joined.end());
  }

 private:
  std::string path_;
};

std::string ReadWhole(const std::string& source) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const int code = file_api::Open(source, file_api::Access::Read, handle))
    RaiseInOutError(code);
  std::string bytes;
  char buffer[16 * 1024];
  for (;;) {
    std::size_t done = 0;
    if (const int code = file_api::Read(handle, buffer, sizeof buffer, done)) {
      file_api::Close(handle);
      RaiseInOutError(code);
    }
    if (done == 0) break;
    bytes.append(buffer, done);
  }
  if (const int code = file_api::Close(handle)) RaiseInOutError(code);
  return bytes;
}

std::vector<std::string> BrowserArguments(const std::string& browser, const std::string& profile,
                                          const std::string& output, const std::string& page) {
  std::vector<std::string> arguments = {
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
      "--user-data-dir=" + profile,
      "--print-to-pdf=" + output,
  };
  // Chromium will not start its sandbox as root. The page is our own document from a
  // folder of our own, so going without it as root costs nothing; as any other user the
  // sandbox stays.
  if (pdf_files::RunningAsRoot()) arguments.push_back("--no-sandbox");
  arguments.push_back(FileUrl(page));
  return arguments;
}


bool IsWholePdf(const std::string& path) {
  const pdf_files::Head head = pdf_files::ReadHead(path, 5);
  return head.size > 5 && head.bytes == "%PDF-";
}

}  // namespace

bool IsPdfName(std::string_view name) {
  constexpr std::string_view kExtension = ".pdf";
  return name.size() >= kExtension.size() &&
         std::equal(
             kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void WritePdf(std::string_view document, const std::string& target, const PdfOptions& options) {
  const std::optional<std::string> browser =
      options.browser ? options.browser : FindBrowser(SystemBrowserPlaces());
  if (!browser) throw EPdfError(pdf_messages::NoBrowser());

  const PrivateFolder folder;
  const std::string page = folder.File("page.html");
  const std::string log = folder.File("browser.log");
  if (const int code = pdf_files::WriteNew(page, WithPrintSheet(document))) RaiseInOutError(code);
  const auto said = [&log] { return FirstSayingLine(pdf_files::ReadHead(log, kOutputRead).bytes); };

  // The browser prints to a temporary file beside the target, and only a whole PDF is
  // renamed over it; on every other path the temporary goes with `replacement`. Made
  // first: a folder that is gone or closed to us, or a read-only target, is told before
  // the browser runs, with the code the HTML save gives for it. A saved PDF is a file
  // of the user's like the HTML copy, not a private one.
  FileReplacement replacement;
  if (!replacement.Begin(target, FileReplacement::Permissions::UserDefault))
    RaiseInOutError(replacement.WindowsCode());
  // The browser writes the temporary by its path; our handle would stand in its way.
  replacement.ReleaseHandle();
  const std::string& output = replacement.TemporaryPath();

  ProcessOptions run;
  run.outputFile = log;
  run.timeLimit = options.timeLimit;
  run.environment = pdf_files::BrowserEnvironment(folder.File("home"));
  const ProcessResult result =
      RunProcess(BrowserArguments(*browser, folder.File("profile"), output, page), run);
  switch (result.ending) {
    case ProcessResult::Ending::NotStarted:
      throw EPdfError(pdf_messages::NotStarted(*browser, result.code));
    case ProcessResult::Ending::TimedOut:
      throw EPdfError(pdf_messages::TimedOut(options.timeLimit));
    case ProcessResult::Ending::Signalled:
      throw EPdfError(pdf_messages::Killed(result.code, said()));
    case ProcessResult::Ending::Exited:
      if (result.code != 0) throw EPdfError(pdf_messages::Failed(result.code, said()));
      break;
    case ProcessResult::Ending::LeftRunning:
      break;
  }
  if (!IsWholePdf(output)) throw EPdfError(pdf_messages::NothingWritten(said()));
  if (!replacement.Commit()) RaiseInOutError(replacement.WindowsCode());
}

void WritePdfOfFile(const std::string& source, const std::string& target,
                    const PdfOptions& options) {
  const std::string document = ReadWhole(source);
  // The PDF would replace the very document it is made of. The HTML save refuses this
  // with a sharing violation, since the file is open for reading; so does this one.
  std::error_code error;
  if (std::filesystem::equivalent(PathOf(source), PathOf(target), error))
    RaiseInOutError(file_api::kErrorSharingViolation);
  WritePdf(document, target, options);
}
