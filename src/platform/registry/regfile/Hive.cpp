#include "platform/registry/regfile/Hive.h"

#include <algorithm>

#include "platform/registry/regfile/NameFolding.h"
#include "platform/rtl/Utf8.h"

namespace {

// Names are kept as the W functions would hand them to the registry: an ill-formed part
// of the caller's UTF-8 as U+FFFD. So the file written holds only UTF-8 it can read
// back, and every kept name keeps its length when folded.
std::string KeptName(std::string_view name) { return utf8::ToWellFormed(name); }

// Most keys hold a value or two and few subkeys: up to this many, their folded names are
// compared one by one, and an index is made only for a key with more.
constexpr std::size_t kUnindexed = 8;

// The place of the item of that folded name, or NameIndex::kNone.
template <typename Items>
std::size_t PlaceOf(const Items& items, const NameIndex& index, std::string_view folded) {
  if (index.Empty()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].folded == folded) return i;
    }
    return NameIndex::kNone;
  }
  return index.Find(folded, [&](std::size_t i) -> const std::string& { return items[i].folded; });
}

template <typename Items>
void Reindex(const Items& items, NameIndex& index) {
  index.Clear();
  if (items.size() <= kUnindexed) return;
  for (std::size_t i = 0; i < items.size(); ++i) index.Add(items[i].folded, i);
}

// The last item has just joined.
template <typename Items>
void IndexLast(const Items& items, NameIndex& index) {
  if (!index.Empty()) {
    index.Add(items.back().folded, items.size() - 1);
  } else if (items.size() > kUnindexed) {
    Reindex(items, index);
  }
}

// Removes the items `drop` picks by position; the others keep their order, and their
// names stay folded as they were.
template <typename Items, typename Drop>
void EraseItems(Items& items, NameIndex& index, Drop drop) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (drop(i)) continue;
    if (kept != i) items[kept] = std::move(items[i]);
    ++kept;
  }
  items.resize(kept);
  Reindex(items, index);
}

template <typename Items>
bool EraseNamed(Items& items, NameIndex& index, std::string_view name) {
  const std::size_t place = PlaceOf(items, index, FoldName(name));
  if (place == NameIndex::kNone) return false;
  EraseItems(items, index, [&](std::size_t i) { return i == place; });
  return true;
}

}  // namespace

bool HiveKey::operator==(const HiveKey& other) const {
  return name == other.name && listed == other.listed && values_ == other.values_ &&
         subkeys_ == other.subkeys_;
}

HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) {
  const std::size_t place = PlaceOf(subkeys_, subkeyIndex_, FoldName(subkeyName));
  return place == NameIndex::kNone ? nullptr : &subkeys_[place];
}

const HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) const {
  return const_cast<HiveKey*>(this)->FindSubkey(subkeyName);
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName) {
  const std::string kept = KeptName(subkeyName);
  return AddSubkey(kept, FoldName(kept));
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName, std::string_view foldedName) {
  if (const std::size_t place = PlaceOf(subkeys_, subkeyIndex_, foldedName);
      place != NameIndex::kNone) {
    return subkeys_[place];
  }
  HiveKey& key = subkeys_.emplace_back();
  key.name = subkeyName;
  key.folded = foldedName;
  IndexLast(subkeys_, subkeyIndex_);
  return key;
}

bool HiveKey::RemoveSubkey(std::string_view subkeyName) {
  return EraseNamed(subkeys_, subkeyIndex_, subkeyName);
}

void HiveKey::PruneUnlisted() {
  for (HiveKey& subkey : subkeys_) subkey.PruneUnlisted();
  const auto bare = [](const HiveKey& key) { return !key.listed && key.subkeys_.empty(); };
  if (std::none_of(subkeys_.begin(), subkeys_.end(), bare)) return;
  EraseItems(subkeys_, subkeyIndex_, [&](std::size_t i) { return bare(subkeys_[i]); });
}

const HiveValue* HiveKey::FindValue(std::string_view valueName) const {
  const std::size_t place = PlaceOf(values_, valueIndex_, FoldName(valueName));
  return place == NameIndex::kNone ? nullptr : &values_[place];
}

void HiveKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  const std::string kept = KeptName(valueName);
  SetValue(kept, FoldName(kept), type, std::move(data));
}

void HiveKey::SetValue(std::string_view valueName, std::string_view foldedName, std::uint32_t type,
                       std::string data) {
  listed = true;
  if (const std::size_t place = PlaceOf(values_, valueIndex_, foldedName);
      place != NameIndex::kNone) {
    HiveValue& value = values_[place];
    value.type = type;
    value.data = std::move(data);
    return;
  }
  values_.push_back(
      HiveValue{std::string(valueName), type, std::move(data), std::string(foldedName)});
  IndexLast(values_, valueIndex_);
}

bool HiveKey::RemoveValue(std::string_view valueName) {
  return EraseNamed(values_, valueIndex_, valueName);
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
