#include "platform/registry/regfile/Hive.h"

#include <algorithm>
#include <iterator>

#include "platform/registry/regfile/NameFolding.h"
#include "platform/rtl/Utf8.h"

namespace {

// Names are kept as the W functions would hand them to the registry: an ill-formed part
// of the caller's UTF-8 as U+FFFD. So the file written holds only UTF-8 it can read
// back, and every kept name keeps its length when folded.
std::string KeptName(std::string_view name) { return utf8::ToWellFormed(name); }

template <typename Items, typename Index>
auto* FindNamed(Items& items, const Index& index, std::string_view name) {
  const auto found = index.find(FoldName(name));
  return found == index.end() ? nullptr : &items[found->second];
}

// Removes the items `drop` picks by position, and moves the others' places in the index
// with them: their names stay folded as they were.
template <typename Items, typename Index, typename Drop>
void EraseItems(Items& items, Index& index, Drop drop) {
  constexpr std::size_t kGone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> moved(items.size(), kGone);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (drop(i)) continue;
    moved[i] = kept;
    if (kept != i) items[kept] = std::move(items[i]);
    ++kept;
  }
  items.resize(kept);
  for (auto entry = index.begin(); entry != index.end();) {
    entry->second = moved[entry->second];
    entry = entry->second == kGone ? index.erase(entry) : std::next(entry);
  }
}

template <typename Items, typename Index>
bool EraseNamed(Items& items, Index& index, std::string_view name) {
  const auto found = index.find(FoldName(name));
  if (found == index.end()) return false;
  const std::size_t position = found->second;
  EraseItems(items, index, [&](std::size_t i) { return i == position; });
  return true;
}

}  // namespace

bool HiveKey::operator==(const HiveKey& other) const {
  return name == other.name && listed == other.listed && values_ == other.values_ &&
         subkeys_ == other.subkeys_;
}

HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) {
  return FindNamed(subkeys_, subkeyIndex_, subkeyName);
}

const HiveKey* HiveKey::FindSubkey(std::string_view subkeyName) const {
  return FindNamed(subkeys_, subkeyIndex_, subkeyName);
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName) {
  const std::string kept = KeptName(subkeyName);
  return AddSubkey(kept, FoldName(kept));
}

HiveKey& HiveKey::AddSubkey(std::string_view subkeyName, std::string_view folded) {
  // One search finds the key or the place of the new one.
  const auto at = subkeyIndex_.lower_bound(folded);
  if (at != subkeyIndex_.end() && at->first == folded) return subkeys_[at->second];
  subkeyIndex_.emplace_hint(at, folded, subkeys_.size());
  HiveKey& key = subkeys_.emplace_back();
  key.name = subkeyName;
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

std::size_t HiveKey::ValuePosition(std::string_view folded) const {
  if (valueIndex_.empty()) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (values_[i].folded == folded) return i;
    }
    return kNoValue;
  }
  const auto found = valueIndex_.find(folded);
  return found == valueIndex_.end() ? kNoValue : found->second;
}

const HiveValue* HiveKey::FindValue(std::string_view valueName) const {
  const std::size_t position = ValuePosition(FoldName(valueName));
  return position == kNoValue ? nullptr : &values_[position];
}

void HiveKey::SetValue(std::string_view valueName, std::uint32_t type, std::string data) {
  const std::string kept = KeptName(valueName);
  SetValue(kept, FoldName(kept), type, std::move(data));
}

void HiveKey::SetValue(std::string_view valueName, std::string_view folded, std::uint32_t type,
                       std::string data) {
  listed = true;
  if (const std::size_t position = ValuePosition(folded); position != kNoValue) {
    HiveValue& value = values_[position];
    value.type = type;
    value.data = std::move(data);
    return;
  }
  if (!valueIndex_.empty()) valueIndex_.emplace(folded, values_.size());
  values_.push_back(HiveValue{std::string(valueName), type, std::move(data), std::string(folded)});
  if (valueIndex_.empty() && values_.size() > kUnindexedValues) {
    for (std::size_t i = 0; i < values_.size(); ++i) valueIndex_.emplace(values_[i].folded, i);
  }
}

bool HiveKey::RemoveValue(std::string_view valueName) {
  const std::size_t position = ValuePosition(FoldName(valueName));
  if (position == kNoValue) return false;
  EraseItems(values_, valueIndex_, [&](std::size_t i) { return i == position; });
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
