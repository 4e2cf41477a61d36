#pragma once
// The fourteen stored values as the tests address them: the name the store step writes
// (names match without regard to case, so it finds the load step's value too) and the
// control it belongs to, in the load step's order.

#include <string>
#include <vector>

#include "Unit1.h"

namespace testing_support {

struct StoredField {
  const char* Name;
  const char* Control;
  std::vector<std::string> Items;  // a list's two items; empty for an edit box
  bool IsList() const { return !Items.empty(); }
};

inline const std::vector<StoredField>& FieldsInLoadOrder() {
  static const std::vector<StoredField> fields = {
      {"sex-student", "ComboBox7", {"Выполнил:", "Выполнила:"}},
      {"type-group", "ComboBox8", {"Группа:", "Поток:"}},
      {"sex-prepod", "ComboBox10", {"Проверил:", "Проверила:"}},
      {"student", "Edit1", {}},
      {"group", "Edit2", {}},
      {"prepod", "Edit3", {}},
      {"sity", "Edit4", {}},
      {"year", "Edit5", {}},
      {"remark", "Edit6", {}},
      {"name", "Edit7", {}},
      {"Depart", "Edit8", {}},
      {"Vuz", "Edit9", {}},
      {"Main", "Edit10", {}},
      {"variant", "Edit11", {}},
  };
  return fields;
}

inline TEdit& EditOf(const TForm1& form, const std::string& name) {
  return dynamic_cast<TEdit&>(*form.FindComponent(name));
}
inline TComboBox& ListOf(const TForm1& form, const std::string& name) {
  return dynamic_cast<TComboBox&>(*form.FindComponent(name));
}

}  // namespace testing_support
