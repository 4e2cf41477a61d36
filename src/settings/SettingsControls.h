#pragma once
// The controls whose contents the settings key keeps, handed to the load and store
// steps as one value so that those steps need nothing of the window class itself.

#include "platform/vcl/Controls.h"

class TComponent;

struct SettingsControls {
  TEdit& Edit1;           // Performer
  TEdit& Edit2;           // Group
  TEdit& Edit3;           // Checker
  TEdit& Edit4;           // City
  TEdit& Edit5;           // Year
  TEdit& Edit6;           // Note
  TEdit& Edit7;           // WorkName
  TEdit& Edit8;           // Department
  TEdit& Edit9;           // Institution
  TEdit& Edit10;          // Heading
  TEdit& Edit11;          // Variant
  TComboBox& ComboBox7;   // PerformerRole
  TComboBox& ComboBox8;   // GroupRole
  TComboBox& ComboBox10;  // CheckerRole
  TCheckBox& CheckBox1;   // VariantOn, never stored
};

// The controls of that name among the components `form` owns. A missing one, or one of
// another kind, is a fault of the form and throws std::logic_error.
SettingsControls SettingsControlsOf(const TComponent& form);
