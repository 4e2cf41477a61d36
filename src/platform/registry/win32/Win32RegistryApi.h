#pragma once
// RegistryApi over advapi32's W functions. Only Win32-specific code here.

#include <string>

#include "platform/registry/RegistryApi.h"
#include "platform/rtl/ScopedHandle.h"

class Win32RegistryApi final : public RegistryApi {
 public:
  // `root` is a path below HKEY_CURRENT_USER that stands in for it (created if
  // missing), so tests can keep to a key of their own; "" is HKEY_CURRENT_USER.
  explicit Win32RegistryApi(const std::string& root = "");
  Win32RegistryApi(const Win32RegistryApi&) = delete;
  Win32RegistryApi& operator=(const Win32RegistryApi&) = delete;

  Failure CreateKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size) override;
  Failure SetValue(RegKey key, std::string_view name, std::uint32_t type,
                   std::string_view data) override;
  Failure CloseKey(RegKey key) override;

 private:
  // The stand-in root's own key, closed with the API; HKEY_CURRENT_USER as the root is
  // never closed.
  struct RootTraits {
    using handle_type = RegKey;
    static RegKey Invalid() { return kCurrentUserKey; }
    static bool IsValid(RegKey key) { return key != kCurrentUserKey; }
    static void Close(RegKey key);
  };

  ScopedHandle<RootTraits> root_;
  long rootError_ = kErrorSuccess;
};
