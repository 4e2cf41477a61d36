#pragma once
// The settings file's keys and values in memory: a tree whose top holds the roots
// (HKEY_CURRENT_USER, and any other a file names). Names compare without
// regard to case and keep the case they were first written in; the order of
// keys and values is the order they first appeared, so a file read and
// written back keeps its layout.
//
// Each name is folded once, when it joins its key, and found again by an index of the
// folded names, so a key of many values or subkeys costs no more per lookup than one of
// a few, and a file read costs time in line with its size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/regfile/NameIndex.h"

struct HiveValue {
  std::string name;  // "" is the key's default value
  std::uint32_t type = 0;
  std::string data;  // as the registry keeps it: UTF-16LE for the string types
  // The name folded (FoldName), by the key that holds the value, once, as it joins.
  std::string folded;
  bool operator==(const HiveValue&) const = default;
};

class HiveKey {
 public:
  std::string name;  // set when the key joins its parent, never changed after
  std::string folded;  // the name folded (FoldName), with it
  // The key exists in its own right (has a [section] in the file), not only
  // as the parent of one.
  bool listed = false;

  // In the order they first appeared.
  const std::vector<HiveValue>& Values() const { return values_; }
  const std::vector<HiveKey>& Subkeys() const { return subkeys_; }

  // The same names, types, data and layout; the folded names and indexes follow from those.
  bool operator==(const HiveKey& other) const;

  HiveKey* FindSubkey(std::string_view subkeyName);
  const HiveKey* FindSubkey(std::string_view subkeyName) const;
  // Finds the subkey or appends it.
  HiveKey& AddSubkey(std::string_view subkeyName);
  // The same, for a caller that has the name folded already (FoldName) and knows it
  // well-formed UTF-8, as the file's reader does: the name is kept as it stands.
  HiveKey& AddSubkey(std::string_view subkeyName, std::string_view foldedName);
  bool RemoveSubkey(std::string_view subkeyName);
  // Drops, all the way down, the keys that are neither listed nor hold a key that is.
  void PruneUnlisted();

  const HiveValue* FindValue(std::string_view valueName) const;
  // Creates or replaces (type and all) the value, and lists the key.
  void SetValue(std::string_view valueName, std::uint32_t type, std::string data);
  // The same, for a caller that has the name folded already and knows it well-formed, as
  // for AddSubkey.
  void SetValue(std::string_view valueName, std::string_view foldedName, std::uint32_t type,
                std::string data);
  bool RemoveValue(std::string_view valueName);

 private:
  std::vector<HiveValue> values_;
  std::vector<HiveKey> subkeys_;
  // Empty while the key holds few names (Hive.cpp's kUnindexed), which are compared one by one.
  NameIndex valueIndex_;
  NameIndex subkeyIndex_;
};

using KeyPath = std::vector<std::string>;

// "software\Zorbal" → {"software", "Zorbal"}; empty parts are skipped.
KeyPath SplitKeyPath(std::string_view path);
std::string JoinKeyPath(const KeyPath& path);

HiveKey* FindHiveKey(HiveKey& top, const KeyPath& path);
const HiveKey* FindHiveKey(const HiveKey& top, const KeyPath& path);
// Finds the key or creates it and the missing keys above it, and lists it.
HiveKey& CreateHiveKey(HiveKey& top, const KeyPath& path);

