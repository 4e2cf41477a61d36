#pragma once
// RegistryApi over advapi32's W functions. Only Win32-specific code here.

#include <string>

#include "platform/registry/RegistryApi.h"

class Win32RegistryApi final : public RegistryApi {
 public:
  // `root` is a path below HKEY_CURRENT_USER that stands in for it (created if
  // missing), so tests can keep to a key of their own; "" is HKEY_CURRENT_USER.
  explicit Win32RegistryApi(const std::string& root = "");
  ~Win32RegistryApi() override;
  Win32RegistryApi(const Win32RegistryApi&) = delete;
  Win32RegistryApi& operator=(const Win32RegistryApi&) = delete;

  long CreateKey(RegKey parent, std::string_view path, RegKey& key) override;
  long OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  long QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                  std::uint32_t* size) override;
  long SetValue(RegKey key, std::string_view name, std::uint32_t type,
                std::string_view data) override;
  long CloseKey(RegKey key) override;
  std::string LastErrorDetail() const override { return ""; }

 private:
  RegKey root_ = kCurrentUserKey;
  long rootError_ = kErrorSuccess;
};
