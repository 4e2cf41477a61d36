#pragma once
// A registry of the test's own, empty at first: natively the settings file in a
// temporary folder; under Wine the real registry, below a key of the test's own under
// HKEY_CURRENT_USER that stands in for it and is removed with everything in it
// afterwards. Values are seen through RegistryApi, as TRegistry's callers see them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/registry/RegistryApi.h"

namespace testing_support {

struct RegistryValue {
  std::uint32_t Type;
  std::string Data;  // as the caller sees it: UTF-8 for the string types
  bool operator==(const RegistryValue&) const = default;
};
void PrintTo(const RegistryValue& value, std::ostream* out);

class TestRegistry {
 public:
  TestRegistry();
  ~TestRegistry();
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  RegistryApi& Api() { return *api_; }

  bool HasKey(std::string_view key);
  // The value `name` of `key` (both below HKEY_CURRENT_USER), or nothing.
  std::optional<RegistryValue> Get(std::string_view key, std::string_view name);
  // Creates the key when missing and sets the value, type and all.
  void Put(std::string_view key, std::string_view name, std::uint32_t type, std::string_view data);
  void PutString(std::string_view key, std::string_view name, std::string_view text);
  void PutDword(std::string_view key, std::string_view name, std::uint32_t number);

  // Natively: the folder the settings file lives in (so a test can make it read-only).
  // Empty under Wine.
  std::filesystem::path RegFileFolder() const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
  RegistryApi* api_;
};

// The data of a REG_SZ holding `text`: the text and its NUL.
std::string StringData(std::string_view text);
// The data of a REG_DWORD: 4 bytes, little-endian.
std::string DwordData(std::uint32_t number);

}  // namespace testing_support
