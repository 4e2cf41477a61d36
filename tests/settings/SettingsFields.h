#pragma once
// The fourteen stored values as the tests address them: the name the store step writes
// (names match without regard to case, so it finds the load step's value too) and the
// control it belongs to, in the load step's order.

#include <string>
#include <variant>
#include <vector>

#include "Unit1.h"

namespace testing_support {

struct StoredField {
  const char* Name;
  const char* Control;  // its name, for the user's hands
  std::variant<TComboBox * TForm1::*, TEdit * TForm1::*> Member;
  std::vector<std::string> Items;  // a list's two items; empty for an edit box
  bool IsList() const { return !Items.empty(); }
};

inline const std::vector<StoredField>& FieldsInLoadOrder() {
  static const std::vector<StoredField> fields = {
      {"sex-student", COMPONENT(TForm1, ComboBox7), {"Выполнил:", "Выполнила:"}},
      {"type-group", COMPONENT(TForm1, ComboBox8), {"Группа:", "Поток:"}},
      {"sex-prepod", COMPONENT(TForm1, ComboBox10), {"Проверил:", "Проверила:"}},
      {"student", COMPONENT(TForm1, Edit1), {}},
      {"group", COMPONENT(TForm1, Edit2), {}},
      {"prepod", COMPONENT(TForm1, Edit3), {}},
      {"sity", COMPONENT(TForm1, Edit4), {}},
      {"year", COMPONENT(TForm1, Edit5), {}},
      {"remark", COMPONENT(TForm1, Edit6), {}},
      {"name", COMPONENT(TForm1, Edit7), {}},
      {"Depart", COMPONENT(TForm1, Edit8), {}},
      {"Vuz", COMPONENT(TForm1, Edit9), {}},
      {"Main", COMPONENT(TForm1, Edit10), {}},
      {"variant", COMPONENT(TForm1, Edit11), {}},
  };
  return fields;
}

inline TEdit& EditOf(const TForm1& form, const StoredField& field) {
  return *(form.*std::get<TEdit * TForm1::*>(field.Member));
}
inline TComboBox& ListOf(const TForm1& form, const StoredField& field) {
  return *(form.*std::get<TComboBox * TForm1::*>(field.Member));
}

}  // namespace testing_support
