/*
 * Sets up and reads back registry values for tests through RegistryApi, so the same code serves
 * whichever backend Api() returns. Each access opens its own key below kCurrentUserKey and closes
 * it when the scope ends. HasKey and Get open without creating, so looking leaves no key behind,
 * while Put creates what it needs. A key or value that cannot be opened or sized reads as absent;
 * a failed write throws.
 */
#include "support/TestRegistry.h"

#include <stdexcept>

namespace testing_support {

namespace {

// An open key closed at the end of the scope.
class Key {
 public:
  Key(RegistryApi& api, std::string_view path, bool create) : api_(api) {
    const Failure failure = create ? api.CreateKey(kCurrentUserKey, path, key_)
                                   : api.OpenKey(kCurrentUserKey, path, key_);
    // Whatever a failed call left in key_ is dropped, so the destructor closes only a key that was
    // really opened.
    if (failure) key_ = RegKey::None;
  }
  ~Key() {
    if (key_ != RegKey::None) (void)api_.CloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  explicit operator bool() const { return key_ != RegKey::None; }
  RegKey get() const { return key_; }

 private:
  RegistryApi& api_;
  RegKey key_ = RegKey::None;
};

}  // namespace

bool TestRegistry::HasKey(std::string_view key) {
  return static_cast<bool>(Key(Api(), key, false));
}

std::optional<RegistryValue> TestRegistry::Get(std::string_view key, std::string_view name) {
  Key opened(Api(), key, false);
  if (!opened) return std::nullopt;
  RegistryValue value{};
  std::uint32_t size = 0;
  // With no buffer this asks for the size alone, which the string is then sized to hold before the
  // second call fills it.
  if (Api().QueryValue(opened.get(), name, &value.Type, nullptr, &size)) return std::nullopt;
  value.Data.assign(size, '\0');
  if (Api().QueryValue(opened.get(), name, &value.Type, value.Data.data(), &size)) {
    throw std::runtime_error("the value " + std::string(name) + " could not be read back");
  }
  value.Data.resize(size);
  return value;
}

void TestRegistry::Put(std::string_view key, std::string_view name, std::uint32_t type,
                       std::string_view data) {
  Key opened(Api(), key, true);
  if (!opened || Api().SetValue(opened.get(), name, type, data)) {
    throw std::runtime_error("the value " + std::string(name) + " could not be set up");
  }
}

void TestRegistry::PutString(std::string_view key, std::string_view name, std::string_view text) {
  Put(key, name, kRegSz, StringData(text));
}

void TestRegistry::PutDword(std::string_view key, std::string_view name, std::uint32_t number) {
  Put(key, name, kRegDword, DwordData(number));
}

void PrintTo(const RegistryValue& value, std::ostream* out) {
  *out << "type " << value.Type << ", " << value.Data.size() << " bytes:";
  // Taking each byte as unsigned keeps 0x80 from widening to a negative int and printing as
  // ffffff80.
  for (const unsigned char byte : value.Data)
    *out << ' ' << std::hex << static_cast<int>(byte) << std::dec;
}

std::string StringData(std::string_view text) {
  std::string data(text);
  data.push_back('\0');
  return data;
}

std::string DwordData(std::uint32_t number) {
  std::string data(4, '\0');
  // Lowest byte first whatever the host's own order: 0x01020304 gives 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    data[static_cast<std::size_t>(i)] = static_cast<char>(number >> (8 * i) & 0xFF);
  return data;
}

}  // namespace testing_support
