#include "platform/registry/regfile/Hive.h"

#include <algorithm>

#include "platform/registry/regfile/NameFolding.h"
#include "platform/rtl/Utf8.h"

namespace {

// Names are kept as the W functions would hand them to the registry: an ill-formed part
// of the caller's UTF-8 as U+FFFD. So the file written holds only UTF-8 it can read
// back, and every kept name keeps its length when folded.
std::string KeptName(std::string_view name) { return utf8::ToWellFormed(name); }

template <typename Items>
auto FindNamed(Items& items, std::string_view name) {
  const std::string folded = FoldName(name);
  return std::find_if(items.begin(), items.end(), [&](const auto& item) {
    return item.name.size() == folded.size() && FoldName(item.name) == folded;
  });
}

}  // namespace

HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) {
  const auto it = FindNamed(subkeys, subkeyName);
  return it == subkeys.end() ? nullptr : &*it;
}

const HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) const {
  const auto it = FindNamed(subkeys, subkeyName);
  return it == subkeys.end() ? nullptr : &*it;
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName) {
  if (HiveKey* found = FindSubkey(subkeyName)) return *found;
  HiveKey& added = subkeys.emplace_back();
  added.name = KeptName(subkeyName);
  return added;
}

bool HiveKey::RemoveSubkey(std::string_view subkeyName) {
  const auto it = FindNamed(subkeys, subkeyName);
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

const HiveValue* HiveKey::FindValue(std::string_view valueName) const {
  const auto it = FindNamed(values, valueName);
  return it == values.end() ? nullptr : &*it;
}

void HiveKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  listed = true;
  auto it = FindNamed(values, valueName);
  if (it == values.end()) {
    values.push_back(HiveValue{KeptName(valueName), type, std::move(data)});
  } else {
    it->type = type;
    it->data = std::move(data);
  }
}

bool HiveKey::RemoveValue(std::string_view valueName) {
  const auto it = FindNamed(values, valueName);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

KeyPath SplitKeyPath(std::string_view path) {
  KeyPath parts;
  while (!path.empty()) {
    const auto end = std::min(path.find('\\'), path.size());
    if (end > 0) parts.emplace_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return parts;
}

std::string JoinKeyPath(const KeyPath& path) {
  std::string joined;
  for (const auto& part : path) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

HiveKey* FindKey(HiveKey& top, const KeyPath& path) {
  HiveKey* key = &top;
  for (const auto& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

const HiveKey* FindKey(const HiveKey& top, const KeyPath& path) {
  return FindKey(const_cast<HiveKey&>(top), path);
}

HiveKey& CreateKey(HiveKey& top, const KeyPath& path) {
  HiveKey* key = &top;
  for (const auto& part : path) key = &key->AddSubkey(part);
  key->listed = true;
  return *key;
}
