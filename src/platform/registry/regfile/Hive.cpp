#include "platform/registry/regfile/Hive.h"

#include <algorithm>

#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Utf8.h"

namespace {

// Names are kept as the W functions would hand them to the registry: an ill-formed part
// of the caller's UTF-8 as U+FFFD. So the file written holds only UTF-8 it can read
// back.
std::string KeptName(std::string_view name) { return utf8::ToWellFormed(name); }

using Places = std::unordered_map<std::string, std::size_t>;

template <typename Items>
auto* Find(Items& items, const Places& places, std::string_view name) {
  const auto found = places.find(FoldRegistryName(name));
  return found == places.end() ? nullptr : &items[found->second];
}

// The map made again for the items as they now lie. Removals are rare (a [-key] or a
// "name"=- in the file, a value deleted) and move the items after them anyway.
template <typename Items>
void PlaceAgain(const Items& items, Places& places) {
  places.clear();
  for (std::size_t i = 0; i < items.size(); ++i) places.emplace(FoldRegistryName(items[i].name), i);
}

template <typename Items>
bool Remove(Items& items, Places& places, std::string_view name) {
  const auto found = places.find(FoldRegistryName(name));
  if (found == places.end()) return false;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(found->second));
  PlaceAgain(items, places);
  return true;
}

}  // namespace

bool HiveKey::operator==(const HiveKey& other) const {
  return name == other.name && listed == other.listed && values_ == other.values_ &&
         subkeys_ == other.subkeys_;
}

HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) {
  return Find(subkeys_, subkeyPlaces_, subkeyName);
}

const HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) const {
  return const_cast<HiveKey*>(this)->FindSubkey(subkeyName);
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName) {
  std::string kept = KeptName(subkeyName);
  const auto [place, added] = subkeyPlaces_.try_emplace(FoldRegistryName(kept), subkeys_.size());
  if (!added) return subkeys_[place->second];
  HiveKey& key = subkeys_.emplace_back();
  key.name = std::move(kept);
  return key;
}

bool HiveKey::RemoveSubkey(std::string_view subkeyName) {
  return Remove(subkeys_, subkeyPlaces_, subkeyName);
}

void HiveKey::PruneUnlisted() {
  for (HiveKey& subkey : subkeys_) subkey.PruneUnlisted();
  const auto kept = [](const HiveKey& key) { return key.listed || !key.subkeys_.empty(); };
  if (std::all_of(subkeys_.begin(), subkeys_.end(), kept)) return;
  std::erase_if(subkeys_, [&](const HiveKey& key) { return !kept(key); });
  PlaceAgain(subkeys_, subkeyPlaces_);
}

const HiveValue* HiveKey::FindValue(std::string_view valueName) const {
  return Find(values_, valuePlaces_, valueName);
}

void HiveKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  listed = true;
  std::string kept = KeptName(valueName);
  const auto [place, added] = valuePlaces_.try_emplace(FoldRegistryName(kept), values_.size());
  if (!added) {
    HiveValue& value = values_[place->second];
    value.type = type;
    value.data = std::move(data);
    return;
  }
  values_.push_back(HiveValue{std::move(kept), type, std::move(data)});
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
