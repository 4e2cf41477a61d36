#pragma once
// Which control a label names for a screen reader. The form makes each label right
// before the edit box or list it stands beside (to its left, on the same row): that is
// the control it names. Nothing else is paired: a role list beside an edit box is read
// as a list with its chosen item, right before the edit box in the tab order.

#include "platform/vcl/Design.h"

inline bool LabelNames(const TComponentDesign& label, const TComponentDesign& control) {
  if (label.Kind != ComponentKind::Label) return false;
  if (control.Kind != ComponentKind::Edit && control.Kind != ComponentKind::ComboBox) return false;
  const bool sameRow =
      label.Top < control.Top + control.Height && control.Top < label.Top + label.Height;
  return sameRow && label.Left + label.Width <= control.Left;
}
