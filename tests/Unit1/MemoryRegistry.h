/*
 * Keeps keys and values in one map, by full path, and open handles in another, by the path each
 * stands for. Creating or opening a key joins the parent's path with the given one and hands out a
 * handle; reads and writes go from handle to path to value, so two handles on one key see the same
 * data. Closing drops the handle alone, and the values last as long as the object. Get and Put
 * take a path directly, so a test can seed or inspect values with no key open.
 */
#pragma once
// A registry in memory, for tests of the window: the same answers advapi32 gives for
// the calls TRegistry makes, with names compared without regard to case, and a switch
// that makes every value write fail the way a denied key does.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/registry/RegistryApi.h"

class MemoryRegistry final : public RegistryApi {
 public:
  struct Value {
    std::uint32_t Type;
    std::string Data;
  };

  // Checked after the handle, so a closed key still reports an invalid handle. Creating keys and
  // Put ignore it.
  bool FailWrites = false;

  long CreateKey(RegKey parent, std::string_view path, RegKey& key) override {
    if (!Valid(parent)) return kErrorInvalidHandle;
    const std::string full = Join(parent, path);
    // Indexing adds an empty key when the path is new and leaves an existing key's values alone.
    keys_[full];
    return Open(full, key);
  }
  long OpenKey(RegKey parent, std::string_view path, RegKey& key) override {
    if (!Valid(parent)) return kErrorInvalidHandle;
    const std::string full = Join(parent, path);
    if (!keys_.count(full)) return kErrorFileNotFound;
    return Open(full, key);
  }
  long QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                  std::uint32_t* size) override {
    const Value* value = Find(key, name);
    if (!value) return open_.count(key) ? kErrorFileNotFound : kErrorInvalidHandle;
    if (type) *type = value->Type;
    const auto length = static_cast<std::uint32_t>(value->Data.size());
    if (data) {
      // The size is read as the buffer's room before the value's length overwrites it. With room 2
      // and a 4-byte value, the caller gets size 4, kErrorMoreData and no bytes copied.
      const std::uint32_t room = *size;
      *size = length;
      if (room < length) return kErrorMoreData;
      std::memcpy(data, value->Data.data(), length);
    } else if (size) {
      *size = length;
    }
    return kErrorSuccess;
  }
  long SetValue(RegKey key, std::string_view name, std::uint32_t type, std::string_view data) override {
    if (!open_.count(key)) return kErrorInvalidHandle;
    if (FailWrites) return kErrorAccessDenied;
    keys_[open_[key]][Fold(name)] = Value{type, std::string(data)};
    return kErrorSuccess;
  }
  long CloseKey(RegKey key) override { return open_.erase(key) ? kErrorSuccess : kErrorInvalidHandle; }
  std::string LastErrorDetail() const override { return {}; }

  // The value `name` below HKEY_CURRENT_USER\`path`, or nullptr.
  const Value* Get(std::string_view path, std::string_view name) const {
    const auto key = keys_.find(Fold(path));
    if (key == keys_.end()) return nullptr;
    const auto value = key->second.find(Fold(name));
    return value == key->second.end() ? nullptr : &value->second;
  }
  void Put(std::string_view path, std::string_view name, Value value) {
    keys_[Fold(path)][Fold(name)] = std::move(value);
  }
  std::size_t OpenKeys() const { return open_.size(); }

 private:
  bool Valid(RegKey parent) const { return parent == kCurrentUserKey || open_.count(parent) != 0; }
  static std::string Fold(std::string_view text) {
    std::string folded(text);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which UTF-8 bytes can be as plain char.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
  }
  // Parent paths in open_ are already folded, so only the new part needs it: "software" and
  // "Zorbal" give "software\zorbal".
  std::string Join(RegKey parent, std::string_view path) const {
    std::string base;
    if (parent != kCurrentUserKey) {
      const auto at = open_.find(parent);
      base = at == open_.end() ? std::string() : at->second;
    }
    const std::string tail = Fold(path);
    if (base.empty()) return tail;
    return tail.empty() ? base : base + "\\" + tail;
  }
  long Open(const std::string& full, RegKey& key) {
    key = static_cast<RegKey>(++lastKey_);
    open_[key] = full;
    return kErrorSuccess;
  }
  const Value* Find(RegKey key, std::string_view name) const {
    const auto at = open_.find(key);
    if (at == open_.end()) return nullptr;
    // at() finds the path because handles are made only for keys present in keys_, and no key is
    // ever removed.
    const auto& values = keys_.at(at->second);
    const auto value = values.find(Fold(name));
    return value == values.end() ? nullptr : &value->second;
  }

  std::map<std::string, std::map<std::string, Value>> keys_;
  std::map<RegKey, std::string> open_;
  // Only counts up, so a closed handle's number is not handed out again.
  std::uintptr_t lastKey_ = 0x1000;
};
