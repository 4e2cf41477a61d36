#pragma once
// The settings file's keys and values in memory: a tree whose top holds the roots
// (HKEY_CURRENT_USER, and any other a file names). Names compare without
// regard to case (FoldRegistryName) and keep the case they were first written in; the
// order of keys and values is the order they first appeared, so a file read and
// written back keeps its layout.
//
// A key keeps its values and subkeys in lists, in that order, and beside each a map
// from the folded names to their places: finding, adding and removing a name cost the
// same in a key of thousands of names as in one of a few, so a file read (removals and
// all) costs time in line with its size.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct HiveValue {
  std::string name;  // "" is the key's default value
  std::uint32_t type = 0;
  std::string data;  // as the registry keeps it: UTF-16LE for the string types
  bool operator==(const HiveValue&) const = default;
};

class HiveKey {
 public:
  std::string name;  // set when the key joins its parent, never changed after
  // The key exists in its own right (has a [section] in the file), not only
  // as the parent of one.
  bool listed = false;

  HiveKey() = default;
  // A copy's maps lead into its own lists.
  HiveKey(const HiveKey& other);
  HiveKey& operator=(const HiveKey& other);
  HiveKey(HiveKey&&) noexcept = default;
  HiveKey& operator=(HiveKey&&) noexcept = default;
  ~HiveKey() = default;

  // In the order they first appeared.
  const std::list<HiveValue>& Values() const { return values_; }
  const std::list<HiveKey>& Subkeys() const { return subkeys_; }

  // The same names, types, data and layout; the maps follow from those.
  bool operator==(const HiveKey& other) const;

  HiveKey* FindSubkey(std::string_view subkeyName);
  const HiveKey* FindSubkey(std::string_view subkeyName) const;
  // Finds the subkey or appends it. A key stays where it is while it exists.
  HiveKey& AddSubkey(std::string_view subkeyName);
  bool RemoveSubkey(std::string_view subkeyName);
  // Drops, all the way down, the keys that are neither listed nor hold a key that is.
  void PruneUnlisted();

  const HiveValue* FindValue(std::string_view valueName) const;
  // Creates or replaces (type and all) the value, and lists the key.
  void SetValue(std::string_view valueName, std::uint32_t type, std::string data);
  bool RemoveValue(std::string_view valueName);

 private:
  std::list<HiveValue> values_;
  std::list<HiveKey> subkeys_;
  // Each name folded (FoldRegistryName) → its place in the list.
  std::unordered_map<std::string, std::list<HiveValue>::iterator> valuePlaces_;
  std::unordered_map<std::string, std::list<HiveKey>::iterator> subkeyPlaces_;
};

using KeyPath = std::vector<std::string>;

// "software\Zorbal" → {"software", "Zorbal"}; empty parts are skipped.
KeyPath SplitKeyPath(std::string_view path);
std::string JoinKeyPath(const KeyPath& path);

HiveKey* FindHiveKey(HiveKey& top, const KeyPath& path);
const HiveKey* FindHiveKey(const HiveKey& top, const KeyPath& path);
// Finds the key or creates it and the missing keys above it, and lists it.
HiveKey& CreateHiveKey(HiveKey& top, const KeyPath& path);
