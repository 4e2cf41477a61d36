#pragma once
// The save-file dialog component: a file name that holds the proposal before a run
// and the chosen full path after a confirmed one.

#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Design.h"

class ModalBoxes;
class TForm;

// The extension (without its period) of file type `index` (from 1) of a filter
// "description|pattern|...", when that type's pattern is one plain "*.ext"; empty for a
// type of several patterns, a wildcard extension or an index out of range.
std::string ExtensionOfFileType(const std::string& filter, int index);

class TSaveDialog : public TObject {
 public:
  TSaveDialog(TForm* Owner, const TComponentDesign& design);

  std::string FileName;
  std::string DefaultExt;
  std::string Filter;
  int FilterIndex = 1;

  // Runs the dialog modally. True when the user confirmed a file (FileName is then its
  // full path, FilterIndex the file type chosen with it); false on cancel or when the
  // dialog itself failed, with nothing reported and both left as they were.
  bool Execute();

 private:
  ModalBoxes& boxes_;  // the form's system's: the dialog runs over its window
};
