// Only Win32-specific code here: RegistryApi over advapi32's W functions.
#include "platform/registry/win32/Win32RegistryApi.h"

#include <vector>

#include "platform/registry/RegistryData.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

// Handles pass between the two types by plain casts, so a narrower RegKey would cut off part of an
// HKEY.
static_assert(sizeof(HKEY) == sizeof(RegKey), "a RegKey carries an HKEY");

namespace {

// advapi32's code as the call's failure: the code says all there is to say.
Failure FailureOf(LSTATUS result) { return {static_cast<int>(result)}; }

HKEY ToHkey(RegKey key) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(key)); }
RegKey FromHkey(HKEY key) { return static_cast<RegKey>(reinterpret_cast<std::uintptr_t>(key)); }

// The whole of a value as the registry keeps it, asked for again while it grows
// between the size query and the read.
LSTATUS ReadStored(HKEY key, const std::wstring& name, DWORD& type, std::string& stored) {
  DWORD size = 0;
  LSTATUS result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  while (result == ERROR_SUCCESS) {
    stored.assign(size, '\0');
    DWORD got = size;
    result = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(stored.data()), &got);
    if (result == ERROR_SUCCESS) {
      stored.resize(got);
    } else if (result == ERROR_MORE_DATA) {
      size = got;
      result = ERROR_SUCCESS;
      continue;
    }
    break;
  }
  return result;
}

}  // namespace

Win32RegistryApi::Win32RegistryApi(const std::string& root) {
  // root_ then stays at kCurrentUserKey, which CreateKey and OpenKey pass on as the parent.
  if (root.empty()) return;
  HKEY opened = nullptr;
  // A constructor has no result to return, so the error is kept and handed out by each later
  // CreateKey and OpenKey.
  rootError_ = RegCreateKeyExW(HKEY_CURRENT_USER, Widen(root).c_str(), 0, nullptr,
                               REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened, nullptr);
  if (rootError_ == ERROR_SUCCESS) root_.reset(FromHkey(opened));
}

void Win32RegistryApi::RootTraits::Close(RegKey key) { RegCloseKey(ToHkey(key)); }

Failure Win32RegistryApi::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  if (rootError_ != ERROR_SUCCESS) return FailureOf(rootError_);
  HKEY opened = nullptr;
  const LSTATUS result = RegCreateKeyExW(ToHkey(parent == kCurrentUserKey ? root_.get() : parent),
                                         Widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &opened, nullptr);
  if (result == ERROR_SUCCESS) key = FromHkey(opened);
  return FailureOf(result);
}

Failure Win32RegistryApi::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  if (rootError_ != ERROR_SUCCESS) return FailureOf(rootError_);
  HKEY opened = nullptr;
  const LSTATUS result = RegOpenKeyExW(ToHkey(parent == kCurrentUserKey ? root_.get() : parent),
                                       Widen(path).c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (result == ERROR_SUCCESS) key = FromHkey(opened);
  return FailureOf(result);
}

Failure Win32RegistryApi::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                     void* data, std::uint32_t* size) {
  // The registry answers in UTF-16; the caller's sizes are those of the UTF-8
  // data, so the whole value is read and converted before the buffer rules apply.
  DWORD valueType = REG_NONE;
  std::string stored;
  const LSTATUS result = ReadStored(ToHkey(key), Widen(name), valueType, stored);
  if (result != ERROR_SUCCESS) return FailureOf(result);
  return CopyValueOut(valueType, ToCallerData(valueType, stored), type, data, size);
}

Failure Win32RegistryApi::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                   std::string_view data) {
  const std::string stored = ToStoredData(type, data);
  return FailureOf(RegSetValueExW(ToHkey(key), Widen(name).c_str(), 0, type,
                                  reinterpret_cast<const BYTE*>(stored.data()),
                                  static_cast<DWORD>(stored.size())));
}

Failure Win32RegistryApi::CloseKey(RegKey key) {
  if (key == kCurrentUserKey) return {};
  return FailureOf(RegCloseKey(ToHkey(key)));
}
