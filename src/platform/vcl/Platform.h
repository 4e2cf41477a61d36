#pragma once
// Everything the program needs from the system it runs on, behind one class:
// widgets, the message loop, the error box, the save dialog, the shell and the
// registry. Each main block picks one implementation; tests use the headless one.

#include <memory>
#include <string>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class RegistryApi;

struct SaveDialogRequest {
  std::string FileName;    // the proposal, already cut to 260 characters
  std::string DefaultExt;  // ".html"
  std::string Filter;      // "description|pattern" pairs, as the component holds it
  int FilterIndex = 1;     // 1-based; after a confirmed run, the entry the user chose
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void SetTitle(const std::string& title) = 0;
  virtual std::unique_ptr<FormPeer> CreateFormPeer(const TWindowDesign& design,
                                                   FormEvents& events) = 0;
  virtual std::unique_ptr<ControlPeer> CreateControlPeer(FormPeer& form,
                                                         const TComponentDesign& design,
                                                         ControlEvents& events) = 0;
  // Shows the main window at its designed place and dispatches messages until it has
  // closed; returns the exit status the program ends with (0 after a close).
  virtual int Run(FormPeer& mainForm) = 0;

  // The error box: owned by the application, stop icon, one OK, other windows disabled.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  virtual void CancelMouseCapture() = 0;
  // Runs the save dialog modally; true and request.FileName = the full path (and
  // request.FilterIndex = the chosen file type) when a file was confirmed; false on cancel and on a
  // failure of the dialog itself.
  virtual bool RunSaveDialog(SaveDialogRequest& request) = 0;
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
  // The shell's "open" verb; its failure is not reported and never blocks.
  virtual void ShellOpen(const std::string& file) = 0;
  virtual RegistryApi& Registry() = 0;
};
