/*
 * Decides for each registry call whether to fail it with access denied or hand it to the inner
 * registry. Key calls are judged by path and writes by value name, while queries and closes go
 * straight on. Refuse and Passed note which way the last call went, and LastErrorDetail answers
 * from that note.
 */
#include "support/RefusingRegistry.h"

#include <algorithm>
#include <cctype>

namespace testing_support {

void RefusingRegistry::AllowEverything() {
  refusedKeys_.clear();
  refusedValues_.clear();
  refuseEveryWrite_ = false;
}

long RefusingRegistry::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  // Refused before the inner registry sees the call, so key stays untouched and the open count
  // does not move.
  if (Refused(parent, path)) return Refuse();
  const long result = Passed(inner_.CreateKey(parent, path, key));
  if (result == kErrorSuccess) ++keysOpen_;
  return result;
}

long RefusingRegistry::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  if (Refused(parent, path)) return Refuse();
  const long result = Passed(inner_.OpenKey(parent, path, key));
  if (result == kErrorSuccess) ++keysOpen_;
  return result;
}

long RefusingRegistry::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                  void* data, std::uint32_t* size) {
  return Passed(inner_.QueryValue(key, name, type, data, size));
}

long RefusingRegistry::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                std::string_view data) {
  if (refuseEveryWrite_ || refusedValues_.count(Fold(name))) return Refuse();
  return Passed(inner_.SetValue(key, name, type, data));
}

long RefusingRegistry::CloseKey(RegKey key) {
  // The one call that leaves the last detail as it was.
  const long result = inner_.CloseKey(key);
  if (result == kErrorSuccess) --keysOpen_;
  return result;
}

std::string RefusingRegistry::LastErrorDetail() const {
  return lastRefused_ ? std::string() : inner_.LastErrorDetail();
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

long RefusingRegistry::Refuse() {
  lastRefused_ = true;
  return kErrorAccessDenied;
}

long RefusingRegistry::Passed(long result) {
  lastRefused_ = false;
  return result;
}

}  // namespace testing_support
