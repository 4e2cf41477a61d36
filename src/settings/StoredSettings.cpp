#include "settings/StoredSettings.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "platform/registry/TRegistry.h"

namespace {

// One stored value as a step passes it: its name and its control, an edit box or a list.
struct Value {
  const char* Name;
  TEdit* Edit;
  TComboBox* List;
};

void ReadValue(TRegistry& Registry, const Value& value) {
  if (value.List) {
    // A missing index chooses the first item; a stored one is taken as it is, and one
    // that names no item leaves the list with none chosen.
    value.List->SetItemIndex(Registry.ValueExists(value.Name) ? Registry.ReadInteger(value.Name)
                                                              : 0);
  } else {
    // No existence test: a missing value reads as the empty text.
    value.Edit->SetText(Registry.ReadString(value.Name));
  }
}

// What the registry has to tell the user about its store as a whole (the Linux store's
// settings file that it could not read and kept aside), raised once the step is done,
// so that it changes nothing of the step itself.
void RaiseNotice(RegistryApi& registry) {
  std::string notice = registry.TakeNotice();
  if (!notice.empty()) throw ERegistryException(std::move(notice));
}

}  // namespace

void StoredSettings::Load(RegistryApi& registry, const SettingsControls& c) {
  TRegistry Registry(registry);
  Registry.OpenKey(SettingsKey, true);
  // Before any read, so that the variant box is on even when a read fails.
  c.CheckBox1.SetChecked(true);

  // "main" and "vuz" here, "Main" and "Vuz" in the store step: meant, and stored settings
  // rely on it. Names compare without regard to case (the registry's rule, and the Linux
  // store's), so both steps reach the one value, which keeps the case it was first
  // written in.
  const Value order[] = {
      {"sex-student", nullptr, &c.ComboBox7},
      {"type-group", nullptr, &c.ComboBox8},
      {"sex-prepod", nullptr, &c.ComboBox10},
      {"student", &c.Edit1, nullptr},
      {"group", &c.Edit2, nullptr},
      {"prepod", &c.Edit3, nullptr},
      {"sity", &c.Edit4, nullptr},
      {"year", &c.Edit5, nullptr},
      {"remark", &c.Edit6, nullptr},
      {"name", &c.Edit7, nullptr},
      {"Depart", &c.Edit8, nullptr},
      {"vuz", &c.Edit9, nullptr},
      {"main", &c.Edit10, nullptr},
      {"variant", &c.Edit11, nullptr},
  };
  unreached_.clear();
  std::size_t next = 0;
  try {
    for (; next < std::size(order); ++next) ReadValue(Registry, order[next]);
  } catch (...) {
    for (std::size_t i = next + 1; i < std::size(order); ++i) {
      const Value& value = order[i];
      if (value.List) {
        unreached_.push_back({value.List, "", value.List->ItemIndex()});
      } else {
        unreached_.push_back({value.Edit, value.Edit->Text(), -1});
      }
    }
    throw;
  }
  Registry.CloseKey();
  RaiseNotice(registry);
}

void StoredSettings::Store(RegistryApi& registry, const SettingsControls& controls) {
  stored_ = false;
  try {
    StoreValues(registry, controls);
  } catch (const ERegistryException& failure) {
    failedAgain_ = lastFailure_ == failure.Message();
    lastFailure_ = failure.Message();
    throw;
  }
  lastFailure_.reset();
  failedAgain_ = false;
  stored_ = true;
  // Told after a store that worked: the window's values are on disk, so the close
  // goes on once the user has read it.
  RaiseNotice(registry);
}

void StoredSettings::StoreValues(RegistryApi& registry, const SettingsControls& c) const {
  TRegistry Registry(registry);
  Registry.OpenKey(SettingsKey, true);

  // Edit11 is written whether or not the variant box is on. "Main" and "Vuz" here, "main"
  // and "vuz" in the load step: meant, and stored settings rely on it. Names compare
  // without regard to case, so both steps reach the one value; a value written for the
  // first time takes this spelling, the one stored files carry.
  const Value texts[] = {
      {"Main", &c.Edit10, nullptr}, {"Vuz", &c.Edit9, nullptr},      {"Depart", &c.Edit8, nullptr},
      {"name", &c.Edit7, nullptr},  {"remark", &c.Edit6, nullptr},   {"student", &c.Edit1, nullptr},
      {"group", &c.Edit2, nullptr}, {"prepod", &c.Edit3, nullptr},   {"sity", &c.Edit4, nullptr},
      {"year", &c.Edit5, nullptr},  {"variant", &c.Edit11, nullptr},
  };
  for (const Value& text : texts) {
    if (!KeepsStoredText(*text.Edit)) Registry.WriteString(text.Name, text.Edit->Text());
  }

  const int performerRole = c.ComboBox7.ItemIndex();
  const int groupRole = c.ComboBox8.ItemIndex();
  const int checkerRole = c.ComboBox10.ItemIndex();
  if (!KeepsStoredIndex(c.ComboBox7, performerRole))
    Registry.WriteInteger("sex-student", performerRole);
  if (!KeepsStoredIndex(c.ComboBox8, groupRole)) Registry.WriteInteger("type-group", groupRole);
  if (!KeepsStoredIndex(c.ComboBox10, checkerRole))
    Registry.WriteInteger("sex-prepod", checkerRole);

  Registry.CloseKey();
}

bool StoredSettings::KeepsStoredText(const TEdit& edit) const {
  const Unreached* unreached = FindUnreached(edit);
  return unreached && unreached->Text == edit.Text();
}

bool StoredSettings::KeepsStoredIndex(const TComboBox& list, int itemIndex) const {
  const Unreached* unreached = FindUnreached(list);
  return unreached && unreached->ItemIndex == itemIndex;
}

const StoredSettings::Unreached* StoredSettings::FindUnreached(const TControl& control) const {
  for (const Unreached& unreached : unreached_) {
    if (unreached.Control == &control) return &unreached;
  }
  return nullptr;
}
