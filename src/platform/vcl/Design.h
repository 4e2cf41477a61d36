#pragma once
// What a front end builds a window and its widgets from: the designed properties of the
// window and of each component, with no form class in them (FormDesign.h adds that).

#include <string>
#include <vector>

// In the order of the member kinds a form's row holds (TComponentMember, FormDesign.h):
// the member held names the kind.
enum class ComponentKind { Label, Edit, ComboBox, CheckBox, Button, SaveDialog };

struct TComponentDesign {
  const char* Name;
  ComponentKind Kind;
  int Left, Top, Width, Height;
  std::string Caption;             // of a label, check box or button; an edit's text at first
  std::vector<std::string> Items;  // a combo box's list, in order
  bool Enabled;
  int TabOrder;  // place in the tab order; -1 for a control that takes no focus
  // Save dialog only: the default extension, the filter's "description|pattern" entries and
  // the entry chosen at first, from 1.
  const char* DefaultExt = nullptr;
  std::vector<std::string> Filter = {};
  int FilterIndex = 1;
};

struct TWindowDesign {
  const char* Caption;
  int Left, Top;
  int ClientWidth, ClientHeight;
};
