#pragma once
// The registry accessor the window's handlers use: one current key below
// HKEY_CURRENT_USER, value reads and writes that raise ERegistryException with
// the run-time's messages. Opening and the existence test never raise; closing
// raises only where a backend writes a key's values at its close and cannot.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/RegistryApi.h"
#include "platform/rtl/ScopedHandle.h"
#include "platform/rtl/Exception.h"

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class TRegistry {
 public:
  // Root HKEY_CURRENT_USER, access KEY_ALL_ACCESS; no key is open yet.
  explicit TRegistry(RegistryApi& api);
  // Closes the current key if one is still open.
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens `key` below the current key when one is open, else below the root (a
  // leading backslash always starts at the root), creating it when `canCreate`.
  // Success makes it the current key and closes the one before; failure leaves
  // no key current. Never raises.
  bool OpenKey(const std::string& key, bool canCreate);
  // True when the current key has a value of that name (of any type). Never raises.
  bool ValueExists(const std::string& name);
  // A REG_DWORD as a signed number. Data longer than 4 bytes fails the read, other
  // types fail as of the wrong type; a string's size is reckoned as an ANSI caller
  // sees it (Windows-1251: one byte per UTF-16 unit, with its NUL).
  int ReadInteger(const std::string& name);
  // A REG_SZ or REG_EXPAND_SZ up to its first NUL, taken literally; "" when the
  // value is missing or empty (of any type) or no key is open.
  std::string ReadString(const std::string& name);
  // REG_SZ: the text and one NUL.
  void WriteString(const std::string& name, const std::string& value);
  // REG_DWORD: 4 bytes, little-endian.
  void WriteInteger(const std::string& name, int value);
  // Closes the current key; afterwards no key is current. A backend that writes a
  // key's values at its close (the Linux settings file) may fail there: that raises "Failed
  // to set data for '%s'" naming the first value written through the key, as none of
  // them is stored. Closing by the destructor, or by opening another key, never raises.
  void CloseKey();

 private:
  struct KeyTraits {
    using handle_type = RegKey;
    RegistryApi* api = nullptr;
    static RegKey Invalid() { return RegKey::None; }
    static bool IsValid(RegKey key) { return key != RegKey::None; }
    void Close(RegKey key) const { (void)api->CloseKey(key); }
  };

  // Every call of the registry goes through here but a close that works, so that a
  // failure shown later still has its call's reason (a write to a key whose open failed).
  Failure Noted(Failure failure);
  void SetData(const std::string& name, std::uint32_t type, std::string_view data);
  [[noreturn]] void Raise(const char* format, const std::string& name, bool withDetail) const;

  RegistryApi& api_;
  ScopedHandle<KeyTraits> currentKey_;
  std::string firstWritten_;  // the first value written through the current key, or ""
  bool written_ = false;
  std::string lastReason_;  // the reason of the registry's last call (see Noted)
};
