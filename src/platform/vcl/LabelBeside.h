#pragma once
// Which control gives another its name for a screen reader, from where the form puts them:
// a control names the one made right after it when the two stand on one row, the namer
// to the left of a field and to the right of a check box (whose box comes first).
// - A label beside an edit box or a list names it; the toolkits take that pairing in
//   their own way (a buddy, the static text before a control), so the peers apply it.
// - A list beside an edit box names it by the list's chosen item ("Выполнил:"), kept
//   current as the choice changes; a check box whose caption its width hides is named by
//   the label beside it ("Вариант"). The controls apply these two (TForm), through the
//   peer's SetAccessibleName, so every toolkit gets the same names.

#include "platform/vcl/Design.h"

inline bool OnOneRow(const TComponentDesign& a, const TComponentDesign& b) {
  return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}

inline bool LeftOf(const TComponentDesign& a, const TComponentDesign& b) {
  return a.Left + a.Width <= b.Left;
}

inline bool LabelNames(const TComponentDesign& label, const TComponentDesign& control) {
  if (label.Kind != ComponentKind::Label) return false;
  if (control.Kind != ComponentKind::Edit && control.Kind != ComponentKind::ComboBox) return false;
  return OnOneRow(label, control) && LeftOf(label, control);
}

inline bool ListNames(const TComponentDesign& list, const TComponentDesign& edit) {
  return list.Kind == ComponentKind::ComboBox && edit.Kind == ComponentKind::Edit &&
         OnOneRow(list, edit) && LeftOf(list, edit);
}

inline bool LabelNamesCheckBox(const TComponentDesign& checkBox, const TComponentDesign& label) {
  return checkBox.Kind == ComponentKind::CheckBox && label.Kind == ComponentKind::Label &&
         OnOneRow(checkBox, label) && LeftOf(checkBox, label);
}
