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

void DevTools::Halt(Stop stop, std::string words) {
  if (!stopped_) stopped_ = Stopped{stop, std::move(words)};
}

int DevTools::Post(std::string_view method, Json params, const std::string& session) {
  if (stopped_) return 0;
  Json command = {{"id", ++lastId_}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) command["sessionId"] = session;
  // Whatever the page's bytes hold, the text is escaped ASCII and UTF-8: no NUL inside.
  std::string text = command.dump(-1, ' ', false, Json::error_handler_t::replace);
  text.push_back('\0');
  Write(text);
  return stopped_ ? 0 : lastId_;
}

void DevTools::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (cancelled_ && cancelled_()) return Halt(Stop::Cancelled, "cancelled");
    if (Clock::now() >= deadline_) return Halt(Stop::TimedOut, "timed out");
    const std::optional<std::size_t> wrote = browser_.Send(bytes, kGlance);
    if (!wrote) return Halt(Stop::Closed, "the browser closed its pipe");
    bytes.remove_prefix(*wrote);
  }
}

void DevTools::Send(std::string_view method, Json params, const std::string& session) {
  Post(method, std::move(params), session);
}

std::optional<DevTools::Json> DevTools::Next() {
  while (!stopped_) {
    if (const std::size_t end = received_.find('\0'); end != std::string::npos) {
      Json message = Json::parse(std::string_view(received_).substr(0, end), nullptr, false);
      received_.erase(0, end + 1);
      if (message.is_discarded() || !message.is_object()) {
        Halt(Stop::Garbled, "the browser sent what is not a message");
        break;
      }
      return message;
    }
    if (received_.size() > kLargestMessage) {
      Halt(Stop::Garbled, "the browser sent a message far too long");
      break;
    }
    if (cancelled_ && cancelled_()) {
      Halt(Stop::Cancelled, "cancelled");
      break;
    }
    const auto now = Clock::now();
    if (now >= deadline_) {
      Halt(Stop::TimedOut, "timed out");
      break;
    }
    const auto wait = std::min<Clock::duration>(kGlance, deadline_ - now);
    if (browser_.Receive(received_, std::chrono::duration_cast<std::chrono::milliseconds>(wait) +
                                        std::chrono::milliseconds(1)) ==
        PipedProcess::Received::Closed) {
      Halt(Stop::Closed, "the browser closed its pipe");
      break;
    }
  }
  return std::nullopt;
}

DevTools::Reply DevTools::Call(std::string_view method, Json params, const std::string& session) {
  const int id = Post(method, std::move(params), session);
  // A handler's Send that stopped ends the wait, as the Next after it tells.
  while (const std::optional<Json> message = Next()) {
    const auto replyId = message->find("id");
    if (replyId == message->end()) {
      if (onEvent_) onEvent_(*message);
      continue;
    }
    // A reply to a command that was only sent: nobody waits for it.
    if (*replyId != id) continue;
    if (const auto error = message->find("error"); error != message->end()) {
      const auto text = error->find("message");
      Halt(Stop::Refused,
           text != error->end() && text->is_string() ? text->get<std::string>() : error->dump());
      break;
    }
    const auto result = message->find("result");
    return {result != message->end() ? *result : Json::object(), std::nullopt};
  }
  return {Json(), stopped_};
}

std::optional<DevTools::Stopped> DevTools::WaitFor(const std::function<bool(const Json&)>& until) {
  while (const std::optional<Json> message = Next()) {
    if (message->contains("id")) continue;
    if (onEvent_) onEvent_(*message);
    if (stopped_) break;
    if (until(*message)) return std::nullopt;
  }
  return stopped_;
}
