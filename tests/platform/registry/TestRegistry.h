#pragma once
// The registry the accessor tests run against, picked in this one place: under
// Windows (Wine) the real registry below a key of the test's own, removed
// afterwards; natively the file store in a temporary folder.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/RegistryApi.h"

namespace registry_tests {

class TestRegistry {
 public:
  TestRegistry();
  ~TestRegistry();
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  // Stands for HKEY_CURRENT_USER throughout the test.
  RegistryApi& Api();

  // Values the accessor itself never writes, planted through the API.
  void Plant(const std::string& key, const std::string& name, std::uint32_t type,
             std::string_view data);
  // The value as the API reports it; false when it is missing.
  bool Fetch(const std::string& key, const std::string& name, std::uint32_t& type,
             std::string& data);

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace registry_tests
