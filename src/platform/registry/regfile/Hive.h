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
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  // The key exists in its own right (has a [section] in the file), not only
  // as the parent of one.
  bool listed = false;

  // In the order they first appeared.
  const std::vector<HiveValue>& Values() const { return values_; }
  const std::vector<HiveKey>& Subkeys() const { return subkeys_; }

  // The same names, types, data and layout; the indexes follow from those.
  bool operator==(const HiveKey& other) const;

  HiveKey* FindSubkey(std::string_view subkeyName);
  const HiveKey* FindSubkey(std::string_view subkeyName) const;
  // Finds the subkey or appends it.
  HiveKey& AddSubkey(std::string_view subkeyName);
  // The same, for a caller that has the name folded already (FoldName) and knows it
  // well-formed UTF-8, as the file's reader does: the name is kept as it stands.
  HiveKey& AddSubkey(std::string_view subkeyName, std::string_view folded);
  bool RemoveSubkey(std::string_view subkeyName);
  // Drops, all the way down, the keys that are neither listed nor hold a key that is.
  void PruneUnlisted();

  const HiveValue* FindValue(std::string_view valueName) const;
  // Creates or replaces (type and all) the value, and lists the key.
  void SetValue(std::string_view valueName, std::uint32_t type, std::string data);
  // The same, for a caller that has the name folded already and knows it well-formed, as
  // for AddSubkey.
  void SetValue(std::string_view valueName, std::string_view folded, std::uint32_t type,
                std::string data);
  bool RemoveValue(std::string_view valueName);

 private:
  using Index = std::map<std::string, std::size_t, std::less<>>;  // folded name → position
  // Most keys hold a value or two: up to this many, their folded names are compared one
  // by one, and the values' index (a node for each) is made only for a key with more.
  static constexpr std::size_t kUnindexedValues = 8;
  static constexpr std::size_t kNoValue = static_cast<std::size_t>(-1);

  // The place in values_ of the value of that folded name, or kNoValue.
  std::size_t ValuePosition(std::string_view folded) const;

  std::vector<HiveValue> values_;
  std::vector<HiveKey> subkeys_;
  Index valueIndex_;  // empty while the key holds kUnindexedValues or fewer
  Index subkeyIndex_;
};

using KeyPath = std::vector<std::string>;

// "software\Zorbal" → {"software", "Zorbal"}; empty parts are skipped.
KeyPath SplitKeyPath(std::string_view path);
std::string JoinKeyPath(const KeyPath& path);

HiveKey* FindKey(HiveKey& top, const KeyPath& path);
const HiveKey* FindKey(const HiveKey& top, const KeyPath& path);
// Finds the key or creates it and the missing keys above it, and lists it.
HiveKey& CreateKey(HiveKey& top, const KeyPath& path);

