/*
 * Binds the references of SettingsControls to a form's controls, found by name and type; the
 * controls must outlive the result.
 */
#include "settings/SettingsControls.h"

#include <stdexcept>
#include <string>

#include "platform/vcl/Classes.h"

namespace {

template <class T>
T& Find(const TComponent& form, const char* name) {
  // A null from FindComponent and a control of another class both give null here, so either
  // reaches the throw.
  if (auto* control = dynamic_cast<T*>(form.FindComponent(name))) return *control;
  throw std::logic_error(std::string("the form has no control ") + name +
                         " of the kind the settings need");
}

}  // namespace

SettingsControls SettingsControlsOf(const TComponent& form) {
  // Matched to the struct's fields by position: two swapped TEdit names would still compile.
  return SettingsControls{
      Find<TEdit>(form, "Edit1"),         Find<TEdit>(form, "Edit2"),
      Find<TEdit>(form, "Edit3"),         Find<TEdit>(form, "Edit4"),
      Find<TEdit>(form, "Edit5"),         Find<TEdit>(form, "Edit6"),
      Find<TEdit>(form, "Edit7"),         Find<TEdit>(form, "Edit8"),
      Find<TEdit>(form, "Edit9"),         Find<TEdit>(form, "Edit10"),
      Find<TEdit>(form, "Edit11"),        Find<TComboBox>(form, "ComboBox7"),
      Find<TComboBox>(form, "ComboBox8"), Find<TComboBox>(form, "ComboBox10"),
      Find<TCheckBox>(form, "CheckBox1"),
  };
}
