#include "platform/registry/TRegistry.h"

#include <cstring>
#include <utility>

#include "platform/registry/RegistryData.h"

namespace {

// The run-time's messages, with the value's name in the case the caller gave it.
constexpr const char* kSetFailed = "Failed to set data for '%s'";
constexpr const char* kGetFailed = "Failed to get data for '%s'";
constexpr const char* kBadType = "Invalid data type for '%s'";

std::string Format(std::string_view format, const std::string& name) {
  const auto at = format.find("%s");
  return std::string(format.substr(0, at)) + name + std::string(format.substr(at + 2));
}

}  // namespace

TRegistry::TRegistry(RegistryApi& api) : api_(api), currentKey_(RegKey::None, KeyTraits{&api}) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::string_view path = key;
  RegKey base = currentKey_ ? currentKey_.get() : kCurrentUserKey;
  if (!path.empty() && path.front() == '\\') {
    path.remove_prefix(1);
    base = kCurrentUserKey;
  }
  RegKey opened = RegKey::None;
  const Failure failure =
      Noted(canCreate ? api_.CreateKey(base, path, opened) : api_.OpenKey(base, path, opened));
  // Either way the key before is done with: a failed open leaves no key current.
  currentKey_.reset(failure ? RegKey::None : opened);
  firstWritten_.clear();
  written_ = false;
  return !failure;
}

bool TRegistry::ValueExists(const std::string& name) {
  if (!currentKey_) return false;
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  return !Noted(api_.QueryValue(currentKey_.get(), name, &type, nullptr, &size));
}

int TRegistry::ReadInteger(const std::string& name) {
  std::uint32_t type = kRegNone;
  unsigned char buffer[4] = {};
  std::uint32_t size = sizeof buffer;
  Failure failure = currentKey_
                        ? Noted(api_.QueryValue(currentKey_.get(), name, &type, buffer, &size))
                        : Failure{kErrorInvalidHandle};
  // The backends size strings in UTF-8; the run-time's 4-byte buffer held the ANSI
  // text, which fits more often. A string that fits there fails by its type instead.
  if (failure.code == kErrorMoreData && IsStringType(type)) {
    std::string data(size, '\0');
    if (!Noted(api_.QueryValue(currentKey_.get(), name, &type, data.data(), &size)) &&
        AnsiSize(std::string_view(data).substr(0, size)) <= sizeof buffer) {
      failure = {};
    }
  }
  if (failure) Raise(kGetFailed, name, true);
  if (type != kRegDword) Raise(kBadType, name, false);
  // A REG_DWORD shorter than 4 bytes reads with its missing high bytes as zero.
  const std::uint32_t bits =
      static_cast<std::uint32_t>(buffer[0]) | static_cast<std::uint32_t>(buffer[1]) << 8 |
      static_cast<std::uint32_t>(buffer[2]) << 16 | static_cast<std::uint32_t>(buffer[3]) << 24;
  return static_cast<int>(bits);
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!currentKey_) return "";
  std::uint32_t size = 0;
  if (Noted(api_.QueryValue(currentKey_.get(), name, nullptr, nullptr, &size)) || size == 0) {
    return "";
  }
  std::string data(size, '\0');
  std::uint32_t type = kRegNone;
  if (Noted(api_.QueryValue(currentKey_.get(), name, &type, data.data(), &size))) {
    Raise(kGetFailed, name, true);
  }
  if (type != kRegSz && type != kRegExpandSz) Raise(kBadType, name, false);
  data.resize(std::strlen(data.c_str()));
  return data;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  SetData(name, kRegSz, std::string_view(value.c_str(), value.size() + 1));
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const char data[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                        static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24)};
  SetData(name, kRegDword, std::string_view(data, sizeof data));
}

void TRegistry::CloseKey() {
  if (!currentKey_) return;
  // A close that works leaves the reason before it: a key closed after a failed open keeps
  // the open's.
  const Failure failure = api_.CloseKey(currentKey_.release());
  if (failure) lastReason_ = failure.reason;
  const bool written = std::exchange(written_, false);
  const std::string first = std::exchange(firstWritten_, std::string());
  if (failure && written) Raise(kSetFailed, first, true);
}

Failure TRegistry::Noted(Failure failure) {
  lastReason_ = failure.reason;
  return failure;
}

void TRegistry::SetData(const std::string& name, std::uint32_t type, std::string_view data) {
  if (!currentKey_ || Noted(api_.SetValue(currentKey_.get(), name, type, data))) {
    Raise(kSetFailed, name, true);
  }
  if (!written_) firstWritten_ = name;
  written_ = true;
}

void TRegistry::Raise(const char* format, const std::string& name, bool withDetail) const {
  std::string message = Format(format, name);
  // The first line is the run-time's message as it always was; a backend that
  // knows more (the settings file and line) adds it on a line of its own.
  if (withDetail && !lastReason_.empty()) message += "\n" + lastReason_;
  throw ERegistryException(message);
}
