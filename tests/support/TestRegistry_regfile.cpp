// Natively the registry is the settings file: a file in a temporary folder of the test's own.
#include <memory>

#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

namespace testing_support {

struct TestRegistry::Backend {
  TempDir dir;
  RegFileRegistryApi api{(dir.path() / "zorbal" / "registry.reg").string()};
};

TestRegistry::TestRegistry() : backend_(std::make_unique<Backend>()), api_(&backend_->api) {}

TestRegistry::~TestRegistry() = default;

std::filesystem::path TestRegistry::RegFileFolder() const {
  return backend_->dir.path() / "zorbal";
}

}  // namespace testing_support
