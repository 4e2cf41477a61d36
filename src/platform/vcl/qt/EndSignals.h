#pragma once
// SIGTERM and SIGHUP, the way a log-off, a shutdown or `kill` asks the program to end,
// brought to the window's thread. The handler does the one thing a handler may: it
// writes the signal's number into a pipe. A notifier on the loop's thread reads it there
// and runs the program's answer, where Qt may be called. Only Qt-specific code here.

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/rtl/FileApi.h"

class EndSignals {
 public:
  // Installs the handlers; `onEnd` runs on the GUI thread, from the event loop, once for
  // each signal that came. Needs the application object. One object lives at a time.
  explicit EndSignals(std::function<void()> onEnd);
  // The signals' default actions again, and the pipe closed.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Drain();

  file_api::FileHandle readEnd_;
  file_api::FileHandle writeEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> onEnd_;
};
