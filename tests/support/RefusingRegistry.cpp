#include "support/RefusingRegistry.h"

#include <algorithm>
#include <cctype>

namespace testing_support {

void RefusingRegistry::AllowEverything() {
  refusedKeys_.clear();
  refusedValues_.clear();
  refuseEveryWrite_ = false;
}

Failure RefusingRegistry::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  if (Refused(parent, path)) return {kErrorAccessDenied};
  Failure failure = inner_.CreateKey(parent, path, key);
  if (!failure) ++keysOpen_;
  return failure;
}

Failure RefusingRegistry::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  if (Refused(parent, path)) return {kErrorAccessDenied};
  Failure failure = inner_.OpenKey(parent, path, key);
  if (!failure) ++keysOpen_;
  return failure;
}

Failure RefusingRegistry::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                     void* data, std::uint32_t* size) {
  return inner_.QueryValue(key, name, type, data, size);
}

Failure RefusingRegistry::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                   std::string_view data) {
  if (refuseEveryWrite_ || refusedValues_.count(Fold(name))) return {kErrorAccessDenied};
  return inner_.SetValue(key, name, type, data);
}

Failure RefusingRegistry::CloseKey(RegKey key) {
  Failure failure = inner_.CloseKey(key);
  if (!failure) --keysOpen_;
  return failure;
}

std::string RefusingRegistry::Fold(std::string_view text) {
  std::string folded(text);
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
  // would be undefined.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

bool RefusingRegistry::Refused(RegKey parent, std::string_view path) const {
  // Matches the whole folded path only: with "Software\A" refused, "software\a" fails too, but
  // "Software\A\B" still passes.
  return parent == kCurrentUserKey && refusedKeys_.count(Fold(path));
}

}  // namespace testing_support
