#pragma once
// A registry that hands every call on to another one, except those a test makes fail
// the way a key with denied access does; it also counts the keys left open, so a test
// can see that a failed step still released what it opened.

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "platform/registry/RegistryApi.h"

namespace testing_support {

class RefusingRegistry final : public RegistryApi {
 public:
  explicit RefusingRegistry(RegistryApi& inner) : inner_(inner) {}

  // Opening or creating this path below HKEY_CURRENT_USER fails.
  void RefuseKey(std::string_view path) { refusedKeys_.insert(Fold(path)); }
  // Setting a value of this name fails.
  void RefuseValue(std::string_view name) { refusedValues_.insert(Fold(name)); }
  // Setting any value fails.
  void RefuseEveryWrite() { refuseEveryWrite_ = true; }
  void AllowEverything() {
    refusedKeys_.clear();
    refusedValues_.clear();
    refuseEveryWrite_ = false;
  }

  int KeysOpen() const { return keysOpen_; }
  int SetCalls() const { return setCalls_; }

  long CreateKey(RegKey parent, std::string_view path, RegKey& key) override {
    if (Refused(parent, path)) return kErrorAccessDenied;
    return Counted(inner_.CreateKey(parent, path, key));
  }
  long OpenKey(RegKey parent, std::string_view path, RegKey& key) override {
    if (Refused(parent, path)) return kErrorAccessDenied;
    return Counted(inner_.OpenKey(parent, path, key));
  }
  long QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                  std::uint32_t* size) override {
    return inner_.QueryValue(key, name, type, data, size);
  }
  long SetValue(RegKey key, std::string_view name, std::uint32_t type,
                std::string_view data) override {
    ++setCalls_;
    if (refuseEveryWrite_ || refusedValues_.count(Fold(name))) return kErrorAccessDenied;
    return inner_.SetValue(key, name, type, data);
  }
  long CloseKey(RegKey key) override {
    const long result = inner_.CloseKey(key);
    if (result == kErrorSuccess) --keysOpen_;
    return result;
  }
  std::string LastErrorDetail() const override { return inner_.LastErrorDetail(); }

 private:
  static std::string Fold(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
  }
  bool Refused(RegKey parent, std::string_view path) const {
    return parent == kCurrentUserKey && refusedKeys_.count(Fold(path));
  }
  long Counted(long result) {
    if (result == kErrorSuccess) ++keysOpen_;
    return result;
  }

  RegistryApi& inner_;
  std::set<std::string> refusedKeys_;
  std::set<std::string> refusedValues_;
  bool refuseEveryWrite_ = false;
  int keysOpen_ = 0;
  int setCalls_ = 0;
};

}  // namespace testing_support
