/*
 * Gives a test a registry of its own: on Windows a randomly named key under the current user's,
 * elsewhere a file in a temporary folder. The constructor makes the backend, and planting and
 * fetching go through Api() alone, so the same steps serve both platforms. Planting throws when a
 * value cannot be stored, while fetching returns false when the key or value cannot be read.
 */
#include "platform/registry/TestRegistry.h"

#include <random>
#include <stdexcept>

#ifdef _WIN32
#include "platform/registry/win32/Win32RegistryApi.h"
#include "platform/rtl/Utf16.h"
#include "platform/win32/Windows.h"
#else
#include "platform/registry/store/StoreRegistryApi.h"
#include "support/TempDir.h"
#endif

namespace registry_tests {

#ifdef _WIN32

struct TestRegistry::Backend {
  Backend() : root(UniqueRoot()), api(root) {}
  ~Backend() {
    const std::wstring key = Widen(root);
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
  }
  static std::string UniqueRoot() {
    std::random_device random;
    return "software\\ZorbalTest-" + std::to_string(random()) + "-" +
           std::to_string(GetCurrentProcessId());
  }
  std::string root;
  Win32RegistryApi api;
};

#else

struct TestRegistry::Backend {
  Backend() : api(folder.file("zorbal/registry.reg")) {}
  // Must stay declared before api, which is built from its path; destruction runs in reverse, so
  // the folder outlives the store.
  testing_support::TempDir folder;
  StoreRegistryApi api;
};

#endif

TestRegistry::TestRegistry() : backend_(std::make_unique<Backend>()) {}
TestRegistry::~TestRegistry() = default;

RegistryApi& TestRegistry::Api() { return backend_->api; }

void TestRegistry::Plant(const std::string& key, const std::string& name, std::uint32_t type,
                         std::string_view data) {
  RegKey opened = RegKey::None;
  if (Api().CreateKey(kCurrentUserKey, key, opened) != kErrorSuccess) {
    throw std::runtime_error("cannot create " + key);
  }
  const long result = Api().SetValue(opened, name, type, data);
  // Closed before the result is checked, so the throw below cannot leave the key open.
  Api().CloseKey(opened);
  if (result != kErrorSuccess) throw std::runtime_error("cannot plant " + name);
}

bool TestRegistry::Fetch(const std::string& key, const std::string& name, std::uint32_t& type,
                         std::string& data) {
  RegKey opened = RegKey::None;
  if (Api().OpenKey(kCurrentUserKey, key, opened) != kErrorSuccess) return false;
  std::uint32_t size = 0;
  // With no buffer this asks only for the type and size; the second query then fills a buffer of
  // that size.
  bool found = Api().QueryValue(opened, name, &type, nullptr, &size) == kErrorSuccess;
  if (found) {
    data.assign(size, '\0');
    found = Api().QueryValue(opened, name, &type, data.data(), &size) == kErrorSuccess;
    data.resize(size);
  }
  Api().CloseKey(opened);
  return found;
}

}  // namespace registry_tests
