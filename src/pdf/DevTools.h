#pragma once
// The DevTools protocol over a browser's pipe: each command and each reply or event is one
// JSON object ended by a NUL byte. Commands carry an id of ours and get a reply with the
// same id; events come in between, for whatever asks for them.

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Process.h"

class DevTools {
 public:
  using Json = nlohmann::json;

  // Why a wait ended without what it waited for.
  enum class Stop {
    Closed,     // the browser closed its end of the pipe: it ended, as a rule
    TimedOut,   // the deadline passed
    Cancelled,  // the caller's cancel said so
    Refused,    // the browser answered the command with an error (the words say it)
    Garbled,    // the browser sent what is not a message of the protocol
  };
  // The conversation broken off, and the words for why. It never leaves the PDF printer,
  // which turns it into the EPdfError the user is shown once it knows how the browser ended.
  struct Stopped {
    Stop stop;
    std::string words;
  };
  // What a command came to: its reply's result, or the stop that came instead.
  struct [[nodiscard]] Reply {
    Json result;
    std::optional<Stopped> stopped;
  };

  explicit DevTools(PipedProcess& browser) : browser_(browser) {}

  // Every wait from now on ends at `deadline`, or as soon as `cancelled` (asked every few
  // milliseconds; may be empty) says so.
  void Limit(std::chrono::steady_clock::time_point deadline, std::function<bool()> cancelled);
  // Events that come while a command waits for its reply, or while WaitFor waits.
  void OnEvent(std::function<void(const Json&)> handler) { onEvent_ = std::move(handler); }

  // Once stopped, the conversation stays so: every later Call or WaitFor returns the same
  // stop at once, without a word to the browser. So an event handler's Send need not be
  // checked: its stop ends the Call or WaitFor that handed it the event.

  // Sends a command and returns at once; its reply is not waited for.
  void Send(std::string_view method, Json params, const std::string& session = {});
  // Sends a command and waits for its reply.
  Reply Call(std::string_view method, Json params, const std::string& session = {});
  // Waits until an event for which `until` is true has come (and gone to the handler too):
  // nothing, or the stop that came first.
  [[nodiscard]] std::optional<Stopped> WaitFor(const std::function<bool(const Json&)>& until);

 private:
  // The id of the command sent; 0 when it stopped.
  int Post(std::string_view method, Json params, const std::string& session);
  // The next whole message from the browser; none when it stopped.
  std::optional<Json> Next();
  void Write(std::string_view bytes);
  // Keeps the first stop only: what comes of it later is not why it ended.
  void Halt(Stop stop, std::string words);

  PipedProcess& browser_;
  std::function<void(const Json&)> onEvent_;
  std::function<bool()> cancelled_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  std::string received_;
  int lastId_ = 0;
  std::optional<Stopped> stopped_;
};
