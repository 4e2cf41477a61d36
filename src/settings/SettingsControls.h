#pragma once
// The controls whose contents the settings key keeps, handed to the load and store
// steps as one value so that those steps need nothing of the window class itself
// (the window makes it from its own members).

#include "platform/vcl/Controls.h"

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
