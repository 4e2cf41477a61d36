#include "platform/registry/regfile/Hive.h"

#include <algorithm>
#include <iterator>

#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Utf8.h"

namespace {

// Names are kept as the W functions would hand them to the registry: an ill-formed part
// of the caller's UTF-8 as U+FFFD. So the file written holds only UTF-8 it can read
// back.
std::string KeptName(std::string_view name) { return utf8::ToWellFormed(name); }

template <typename Item>
using Places = std::unordered_map<std::string, typename std::list<Item>::iterator>;

template <typename Item>
void Place(std::list<Item>& items, Places<Item>& places) {
  places.clear();
  for (auto it = items.begin(); it != items.end(); ++it)
    places.emplace(FoldRegistryName(it->name), it);
}

template <typename Item>
Item* Find(const Places<Item>& places, std::string_view name) {
  const auto found = places.find(FoldRegistryName(name));
  return found == places.end() ? nullptr : &*found->second;
}

template <typename Item>
bool Remove(std::list<Item>& items, Places<Item>& places, std::string_view name) {
  const auto found = places.find(FoldRegistryName(name));
  if (found == places.end()) return false;
  items.erase(found->second);
  places.erase(found);
  return true;
}

}  // namespace

HiveKey::HiveKey(const HiveKey& other)
    : name(other.name), listed(other.listed), values_(other.values_), subkeys_(other.subkeys_) {
  Place(values_, valuePlaces_);
  Place(subkeys_, subkeyPlaces_);
}

HiveKey& HiveKey::operator=(const HiveKey& other) {
  if (this != &other) *this = HiveKey(other);
  return *this;
}

bool HiveKey::operator==(const HiveKey& other) const {
  return name == other.name && listed == other.listed && values_ == other.values_ &&
         subkeys_ == other.subkeys_;
}

HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) {
  return Find<HiveKey>(subkeyPlaces_, subkeyName);
}

const HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) const {
  return Find<HiveKey>(subkeyPlaces_, subkeyName);
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName) {
  std::string kept = KeptName(subkeyName);
  std::string folded = FoldRegistryName(kept);
  if (const auto found = subkeyPlaces_.find(folded); found != subkeyPlaces_.end()) {
    return *found->second;
  }
  HiveKey& key = subkeys_.emplace_back();
  key.name = std::move(kept);
  subkeyPlaces_.emplace(std::move(folded), std::prev(subkeys_.end()));
  return key;
}

bool HiveKey::RemoveSubkey(std::string_view subkeyName) {
  return Remove(subkeys_, subkeyPlaces_, subkeyName);
}

void HiveKey::PruneUnlisted() {
  for (auto it = subkeys_.begin(); it != subkeys_.end();) {
    it->PruneUnlisted();
    if (it->listed || !it->subkeys_.empty()) {
      ++it;
    } else {
      subkeyPlaces_.erase(FoldRegistryName(it->name));
      it = subkeys_.erase(it);
    }
  }
}

const HiveValue* HiveKey::FindValue(std::string_view valueName) const {
  return Find<HiveValue>(valuePlaces_, valueName);
}

void HiveKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  listed = true;
  std::string kept = KeptName(valueName);
  std::string folded = FoldRegistryName(kept);
  if (const auto found = valuePlaces_.find(folded); found != valuePlaces_.end()) {
    found->second->type = type;
    found->second->data = std::move(data);
    return;
  }
  values_.push_back(HiveValue{std::move(kept), type, std::move(data)});
  valuePlaces_.emplace(std::move(folded), std::prev(values_.end()));
}

bool HiveKey::RemoveValue(std::string_view valueName) {
  return Remove(values_, valuePlaces_, valueName);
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

HiveKey* FindHiveKey(HiveKey& top, const KeyPath& path) {
  HiveKey* key = &top;
  for (const auto& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

const HiveKey* FindHiveKey(const HiveKey& top, const KeyPath& path) {
  return FindHiveKey(const_cast<HiveKey&>(top), path);
}

HiveKey& CreateHiveKey(HiveKey& top, const KeyPath& path) {
  HiveKey* key = &top;
  for (const auto& part : path) key = &key->AddSubkey(part);
  key->listed = true;
  return *key;
}
