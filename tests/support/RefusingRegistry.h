#pragma once
// The one stand-in registry of the tests: it hands every call on to a real one (a
// TestRegistry's, or the settings file of a started program) except those a test makes fail
// the way a key with denied access does. It also counts the keys left open, so a test
// can see that a failed step still released what it opened.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry/RegistryApi.h"

namespace testing_support {

class RefusingRegistry final : public RegistryApi {
 public:
  // Over a registry that outlives this one.
  explicit RefusingRegistry(RegistryApi& inner) : inner_(inner) {}
  // Over a registry of its own, for a platform that takes its registry with it.
  explicit RefusingRegistry(std::unique_ptr<RegistryApi> inner)
      : owned_(std::move(inner)), inner_(*owned_) {}

  // Opening or creating this path below HKEY_CURRENT_USER fails.
  void RefuseKey(std::string_view path) { refusedKeys_.insert(Fold(path)); }
  // Setting a value of this name fails.
  void RefuseValue(std::string_view name) { refusedValues_.insert(Fold(name)); }
  // Setting any value fails (a key the user may not write, a full disk).
  void RefuseEveryWrite() { refuseEveryWrite_ = true; }
  void AllowEverything();

  int KeysOpen() const { return keysOpen_; }

  // A refused call says nothing beyond its code, as a denied key has nothing to add.
  Failure CreateKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size) override;
  Failure SetValue(RegKey key, std::string_view name, std::uint32_t type,
                   std::string_view data) override;
  Failure CloseKey(RegKey key) override;

 private:
  static std::string Fold(std::string_view text);
  bool Refused(RegKey parent, std::string_view path) const;

  std::unique_ptr<RegistryApi> owned_;
  RegistryApi& inner_;
  std::set<std::string> refusedKeys_;
  std::set<std::string> refusedValues_;
  bool refuseEveryWrite_ = false;
  int keysOpen_ = 0;
};

}  // namespace testing_support
