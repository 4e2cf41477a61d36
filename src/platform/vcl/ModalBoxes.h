#pragma once
// The modal windows a command opens over the main one: the error box and the save dialog.

#include <string>

struct SaveDialogRequest {
  std::string FileName;    // the proposal, already cut to 260 characters
  std::string DefaultExt;  // ".html"
  std::string Filter;      // "description|pattern" pairs, as the component holds it
  int FilterIndex = 1;     // 1-based; after a confirmed run, the entry the user chose
};

class ModalBoxes {
 public:
  virtual ~ModalBoxes() = default;

  // The error box: owned by the application, stop icon, one OK, other windows disabled.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // Runs the save dialog modally; true and request.FileName = the full path (and
  // request.FilterIndex = the chosen file type) when a file was confirmed; false on cancel and on a
  // failure of the dialog itself.
  virtual bool RunSaveDialog(SaveDialogRequest& request) = 0;
};
