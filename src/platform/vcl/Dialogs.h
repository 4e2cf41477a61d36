#pragma once
// The save-file dialog component: a file name that holds the proposal before a run
// and the chosen full path after a confirmed one.

#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Design.h"

class TSaveDialog : public TComponent {
 public:
  TSaveDialog(TComponent* Owner, const TComponentDesign& design);

  std::string FileName;
  std::string DefaultExt;
  std::string Filter;
  int FilterIndex = 1;

  // Runs the dialog modally. True when the user confirmed a file (FileName is then its
  // full path); false on cancel or when the dialog itself failed, with nothing reported.
  bool Execute();
};
