#include "pdf/DevTools.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the caller's cancel.
constexpr std::chrono::milliseconds kGlance(10);
// No message of ours asks for more than a megabyte of a stream at a time: one far larger
// is not the protocol.
constexpr std::size_t kLargestMessage = 64 * 1024 * 1024;

}  // namespace

void DevTools::Limit(Clock::time_point deadline, std::function<bool()> cancelled) {
  deadline_ = deadline;
  cancelled_ = std::move(cancelled);
}

int DevTools::Post(std::string_view method, Json params, const std::string& session) {
  Json command = {{"id", ++lastId_}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) command["sessionId"] = session;
  // Whatever the page's bytes hold, the text is escaped ASCII and UTF-8: no NUL inside.
  std::string text = command.dump(-1, ' ', false, Json::error_handler_t::replace);
  text.push_back('\0');
  Write(text);
  return lastId_;
}

void DevTools::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (cancelled_ && cancelled_()) throw Stopped(Stop::Cancelled, "cancelled");
    if (Clock::now() >= deadline_) throw Stopped(Stop::TimedOut, "timed out");
    const std::optional<std::size_t> wrote = browser_.Send(bytes, kGlance);
    if (!wrote) throw Stopped(Stop::Closed, "the browser closed its pipe");
    bytes.remove_prefix(*wrote);
  }
}

void DevTools::Send(std::string_view method, Json params, const std::string& session) {
  Post(method, std::move(params), session);
}

DevTools::Json DevTools::Next() {
  for (;;) {
    if (const std::size_t end = received_.find('\0'); end != std::string::npos) {
      Json message = Json::parse(std::string_view(received_).substr(0, end), nullptr, false);
      received_.erase(0, end + 1);
      if (message.is_discarded() || !message.is_object())
        throw Stopped(Stop::Garbled, "the browser sent what is not a message");
      return message;
    }
    if (received_.size() > kLargestMessage)
      throw Stopped(Stop::Garbled, "the browser sent a message far too long");
    if (cancelled_ && cancelled_()) throw Stopped(Stop::Cancelled, "cancelled");
    const auto now = Clock::now();
    if (now >= deadline_) throw Stopped(Stop::TimedOut, "timed out");
    const auto wait = std::min<Clock::duration>(kGlance, deadline_ - now);
    if (browser_.Receive(received_, std::chrono::duration_cast<std::chrono::milliseconds>(wait) +
                                        std::chrono::milliseconds(1)) ==
        PipedProcess::Received::Closed)
      throw Stopped(Stop::Closed, "the browser closed its pipe");
  }
}

DevTools::Json DevTools::Call(std::string_view method, Json params, const std::string& session) {
  const int id = Post(method, std::move(params), session);
  for (;;) {
    Json message = Next();
    const auto replyId = message.find("id");
    if (replyId == message.end()) {
      if (onEvent_) onEvent_(message);
      continue;
    }
    // A reply to a command that was only sent: nobody waits for it.
    if (*replyId != id) continue;
    if (const auto error = message.find("error"); error != message.end()) {
      const auto text = error->find("message");
      throw Stopped(Stop::Refused, text != error->end() && text->is_string()
                                       ? text->get<std::string>()
                                       : error->dump());
    }
    const auto result = message.find("result");
    return result != message.end() ? *result : Json::object();
  }
}

void DevTools::WaitFor(const std::function<bool(const Json&)>& until) {
  for (;;) {
    Json message = Next();
    if (message.contains("id")) continue;
    if (onEvent_) onEvent_(message);
    if (until(message)) return;
  }
}
