#pragma once
// What the windows do while a long command runs on their own thread: the wait cursor, and
// the step the user may cancel.

#include <string>

class BusyStep {
 public:
  virtual ~BusyStep() = default;

  // The wait cursor over the application's windows while a long step runs without
  // handling messages; off again when it ends.
  virtual void SetWaitCursor(bool /*on*/) {}
  // A long step on the window's own thread that the user may cancel (a PDF being made),
  // the one exception to "no messages while a command works": between BeginBusy and
  // EndBusy the windows keep painting and take no other input; Esc, closing the main
  // window or the end of the session asks to cancel, and once the step has run for a
  // second a small box with `text` and a Cancel button shows. BusyPump handles what has
  // come in and says whether a cancel was asked. At EndBusy the box goes, and a close
  // asked meanwhile is put to the main window again.
  virtual void BeginBusy(const std::string& /*text*/) {}
  virtual bool BusyPump() { return false; }
  virtual void EndBusy() {}
};
