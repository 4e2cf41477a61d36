// Under Wine the registry is the real one: each test gets a key of its own below
// HKEY_CURRENT_USER\software\ZorbalTests that stands in for HKEY_CURRENT_USER.
#include <atomic>
#include <memory>
#include <string>

#include "platform/registry/win32/Win32RegistryApi.h"
#include "platform/rtl/Windows.h"
#include "support/TestRegistry.h"

namespace testing_support {

namespace {

std::atomic<unsigned> counter{0};

std::string FreshRoot() {
  return "software\\ZorbalTests\\" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

struct TestRegistry::Backend {
  explicit Backend(std::string path)
      : root(std::move(path)), api(std::make_unique<Win32RegistryApi>(root)) {}
  ~Backend() {
    api.reset();  // its handle on the root goes first
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(root).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(root).c_str());
    // software\ZorbalTests itself stays: the tests of other processes make their keys in it
    // at the same moment, and it lives only in the test prefix.
  }
  std::string root;
  std::unique_ptr<Win32RegistryApi> api;
};

TestRegistry::TestRegistry()
    : backend_(std::make_unique<Backend>(FreshRoot())), api_(backend_->api.get()) {}

TestRegistry::~TestRegistry() = default;

std::filesystem::path TestRegistry::RegFileFolder() const { return {}; }

}  // namespace testing_support
