#include "pdf/PdfPrinter.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "pdf/Base64.h"
#include "pdf/BrowserOutput.h"
#include "pdf/DevTools.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfError.h"
#include "pdf/PdfFiles.h"
#include "pdf/PdfMessages.h"
#include "pdf/PrintSheet.h"
#include "pdf/WholePdf.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = DevTools::Json;

// The page's own address: https, so that the browser itself refuses every file:, data: and
// blob: request the markup makes, under a name that never resolves (RFC 2606), so that
// nothing but our answer can ever come from it.
constexpr const char kPageAddress[] = "https://page.zorbal.invalid/";

// What the page may load: nothing from anywhere, no script, no frame, object or form;
// only its own style sheet and style attributes, and the system's fonts.
constexpr const char kPagePolicy[] =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src 'none'; "
    "font-src 'none'; connect-src 'none'; media-src 'none'; object-src 'none'; "
    "frame-src 'none'; child-src 'none'; worker-src 'none'; base-uri 'none'; "
    "form-action 'none'";

// A title page is tens of kilobytes; past this the browser's output is not ours.
constexpr std::size_t kLargestPdf = 64 * 1024 * 1024;
// How long a browser that closed its pipe is given to end on its own and say how.
constexpr std::chrono::milliseconds kEndingGrace(2000);

std::vector<std::string> BrowserArguments(const std::string& browser, const std::string& profile) {
  return {
      browser,
      "--headless",
      "--disable-gpu",
      // A page that is left is gone, never kept for a way back.
      "--disable-features=BackForwardCache",
      // Spoken to over the pipe, never a port.
      "--remote-debugging-pipe",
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
      // Its first target, which the first page is printed in.
      "about:blank",
  };
}

}  // namespace

struct PdfPrinter::Browser {
  pdf_files::BrowserUser user;
  pdf_files::BrowserFolder folder{user};
  std::unique_ptr<PipedProcess> process;
  std::optional<DevTools> client;
  // The page target every page is printed in, and its session; empty until the first page.
  std::string target;
  std::string session;

  // At the end of a batch: asked to close, and given a moment to do so.
  // Whether the pipe took it or not, it is ended below all the same.
  void Close() {
    client->Limit(Clock::now() + std::chrono::milliseconds(500), {});
    client->Send("Browser.close", Json::object());
    (void)process->End(kEndingGrace);
  }
  // Everything it started ends with it, before its folder goes.
  ~Browser() {
    if (process) (void)process->End(std::chrono::milliseconds(0));
  }
};

namespace {

// What a page's print is stopped by, as the user is told it.
[[noreturn]] void Raise(const DevTools::Stopped& stopped, PipedProcess& process,
                        std::chrono::milliseconds limit) {
  switch (stopped.stop) {
    case DevTools::Stop::Cancelled:
      throw EPdfCancelled(pdf_messages::Cancelled());
    case DevTools::Stop::TimedOut:
      throw EPdfError(pdf_messages::TimedOut(limit));
    case DevTools::Stop::Refused:
      throw EPdfError(pdf_messages::Refused(stopped.words));
    case DevTools::Stop::Garbled:
      throw EPdfError(pdf_messages::NothingWritten(stopped.words));
    case DevTools::Stop::Closed:
      break;
  }
  const std::optional<ProcessResult> ended = process.End(kEndingGrace);
  const std::string said = FirstSayingLine(process.Output());
  if (ended && ended->ending == ProcessResult::Ending::Signalled)
    throw EPdfError(pdf_messages::Killed(ended->code, said));
  if (ended && ended->ending == ProcessResult::Ending::Exited && ended->code != 0)
    throw EPdfError(pdf_messages::Failed(ended->code, said));
  throw EPdfError(pdf_messages::NothingWritten(said));
}

// The one page target that every page of the browser is printed in, set up once: no
// script, and every request stopped on its way: its session, in `session`.
std::optional<DevTools::Stopped> PageTarget(DevTools& client, const std::string& target,
                                            std::string& session) {
  const DevTools::Reply attached =
      client.Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}});
  if (attached.stopped) return attached.stopped;
  session = attached.result.at("sessionId").get<std::string>();
  if (auto stopped =
          client.Call("Emulation.setScriptExecutionDisabled", {{"value", true}}, session).stopped)
    return stopped;
  if (auto stopped =
          client
              .Call(
                  "Fetch.enable",
                  {{"patterns", Json::array({{{"urlPattern", "*"}, {"requestStage", "Request"}}})}},
                  session)
              .stopped)
    return stopped;
  return client.Call("Page.enable", Json::object(), session).stopped;
}

// Whatever the page asks for, refused in the one way that leaves it where it is: the
// other reasons put the browser's error page in its stead.
void Refuse(DevTools& client, const Json& event, const std::string& session) {
  if (event.value("method", "") == "Fetch.requestPaused" && event.value("sessionId", "") == session)
    client.Send("Fetch.failRequest",
                {{"requestId", event.at("params").at("requestId")}, {"errorReason", "Aborted"}},
                session);
}

// One page, in the page target `target` (session `session`) of the browser that `client`
// speaks to, into `pdf`. The page before it is gone: the target's document is replaced by
// this one.
std::optional<DevTools::Stopped> PrintIn(DevTools& client, const std::string& target,
                                         const std::string& session, const std::string& page,
                                         std::string& pdf) {
  bool served = false;
  client.OnEvent([&](const Json& event) {
    if (event.value("method", "") != "Fetch.requestPaused" ||
        event.value("sessionId", "") != session)
      return;
    const Json& paused = event.at("params");
    // The page itself: once, for the navigation of the top frame to its address. The main
    // frame's id is its target's.
    if (!served && paused.at("request").at("url") == kPageAddress &&
        paused.value("resourceType", "") == "Document" && paused.value("frameId", "") == target) {
      served = true;
      client.Send("Fetch.fulfillRequest",
                  {{"requestId", paused.at("requestId")},
                   {"responseCode", 200},
                   {"responseHeaders",
                    Json::array({{{"name", "Content-Type"}, {"value", "text/html"}},
                                 {{"name", "Content-Security-Policy"}, {"value", kPagePolicy}},
                                 {{"name", "Cache-Control"}, {"value", "no-store"}}})},
                   {"body", Base64Encoded(page)}},
                  session);
      return;
    }
    // Anything else, in any frame, a navigation included.
    Refuse(client, event, session);
  });

  const DevTools::Reply navigated = client.Call("Page.navigate", {{"url", kPageAddress}}, session);
  if (navigated.stopped) return navigated.stopped;
  if (navigated.result.contains("errorText"))
    return DevTools::Stopped{DevTools::Stop::Refused,
                             navigated.result.at("errorText").get<std::string>()};
  if (auto stopped = client.WaitFor([&](const Json& event) {
        return event.value("method", "") == "Page.loadEventFired" &&
               event.value("sessionId", "") == session;
      }))
    return stopped;
  // Still the page that was served: its address, and the document of that navigation.
  const DevTools::Reply tree = client.Call("Page.getFrameTree", Json::object(), session);
  if (tree.stopped) return tree.stopped;
  const Json& frame = tree.result.at("frameTree").at("frame");
  if (!served || frame.at("url") != kPageAddress ||
      frame.at("loaderId") != navigated.result.at("loaderId"))
    throw EPdfError(pdf_messages::NotThePage());

  // A4, no margins of the browser's own, the page's own @page size first.
  const DevTools::Reply printed = client.Call("Page.printToPDF",
                                              {{"paperWidth", 210 / 25.4},
                                               {"paperHeight", 297 / 25.4},
                                               {"marginTop", 0},
                                               {"marginBottom", 0},
                                               {"marginLeft", 0},
                                               {"marginRight", 0},
                                               {"preferCSSPageSize", true},
                                               {"displayHeaderFooter", false},
                                               {"transferMode", "ReturnAsStream"}},
                                              session);
  if (printed.stopped) return printed.stopped;
  const std::string stream = printed.result.at("stream").get<std::string>();
  pdf.clear();
  for (;;) {
    const DevTools::Reply piece =
        client.Call("IO.read", {{"handle", stream}, {"size", 1024 * 1024}}, session);
    if (piece.stopped) return piece.stopped;
    const std::string& data = piece.result.at("data").get_ref<const std::string&>();
    if (piece.result.value("base64Encoded", false)) {
      const std::optional<std::string> bytes = Base64Decoded(data);
      if (!bytes) return DevTools::Stopped{DevTools::Stop::Garbled, "a stream that is not base64"};
      pdf += *bytes;
    } else {
      pdf += data;
    }
    if (pdf.size() > kLargestPdf)
      return DevTools::Stopped{DevTools::Stop::Garbled, "a PDF far too large"};
    if (piece.result.value("eof", false)) break;
  }
  client.Send("IO.close", {{"handle", stream}}, session);
  // The page goes before the next one comes, and with it whatever it still had in hand (a
  // refresh to come): what it asks for meanwhile is refused, and once the blank page
  // stands, nothing of it is left to ask.
  client.OnEvent([&](const Json& event) { Refuse(client, event, session); });
  const DevTools::Reply blank = client.Call("Page.navigate", {{"url", "about:blank"}}, session);
  client.OnEvent({});
  return blank.stopped;
}

// One page, in the browser's own first page target, or one of its own where it has none,
// set up with the first page.
std::optional<DevTools::Stopped> Printed(DevTools& client, PdfPrinter::Browser& browser,
                                         const std::string& page, std::string& pdf) {
  if (browser.session.empty()) {
    const DevTools::Reply targets = client.Call("Target.getTargets", Json::object());
    if (targets.stopped) return targets.stopped;
    for (const Json& info : targets.result.at("targetInfos")) {
      if (info.at("type") == "page") {
        browser.target = info.at("targetId").get<std::string>();
        break;
      }
    }
    if (browser.target.empty()) {
      const DevTools::Reply created = client.Call("Target.createTarget", {{"url", "about:blank"}});
      if (created.stopped) return created.stopped;
      browser.target = created.result.at("targetId").get<std::string>();
    }
    if (auto stopped = PageTarget(client, browser.target, browser.session)) return stopped;
  }
  return PrintIn(client, browser.target, browser.session, page, pdf);
}

}  // namespace

PdfPrinter::PdfPrinter(PdfOptions options) : options_(std::move(options)) {
  options_.printer = nullptr;
}

PdfPrinter::~PdfPrinter() {
  if (browser_) browser_->Close();
}

std::string PdfPrinter::Print(std::string_view document, std::string_view title) {
  const auto deadline = Clock::now() + options_.timeLimit;
  if (!browser_) {
    const std::optional<std::string> found =
        options_.browser ? options_.browser : FindBrowser(SystemBrowserPlaces());
    if (!found) throw EPdfError(pdf_messages::NoBrowser());
    pdf_files::RemoveLeftFolders();
    auto browser = std::make_unique<Browser>();
    ProcessOptions run;
    run.environment = browser->folder.Environment();
    run.userId = browser->user.User();
    run.groupId = browser->user.Group();
    run.noNetwork = true;
    run.pipesArgument = "--remote-debugging-io-pipes=";
    int error = 0;
    browser->process =
        PipedProcess::Start(BrowserArguments(*found, browser->folder.Profile()), run, error);
    if (!browser->process) throw EPdfError(pdf_messages::NotStarted(*found, error));
    browser->client.emplace(*browser->process);
    browser_ = std::move(browser);
  }
  DevTools& client = *browser_->client;
  client.Limit(deadline, options_.cancelled);
  const std::string page = ForPrint(document, title);
  std::string pdf;
  std::optional<DevTools::Stopped> stopped;
  try {
    stopped = Printed(client, *browser_, page, pdf);
  } catch (const Json::exception& e) {
    stopped = DevTools::Stopped{DevTools::Stop::Garbled, e.what()};
  } catch (...) {
    browser_.reset();
    throw;
  }
  if (stopped) {
    const std::unique_ptr<Browser> ended = std::move(browser_);
    Raise(*stopped, *ended->process, options_.timeLimit);
  }
  if (!IsWholePdf(pdf)) {
    const std::string said = FirstSayingLine(browser_->process->Output());
    browser_.reset();
    throw EPdfError(pdf.starts_with("%PDF-") ? pdf_messages::Incomplete(said)
                                             : pdf_messages::NothingWritten(said));
  }
  return pdf;
}
