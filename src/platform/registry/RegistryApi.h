#pragma once
// The handful of registry calls TRegistry is built on, shaped like the advapi32
// functions they stand for. Every call returns its Failure (Failure.h): the Windows
// error code of the call it mirrors (kErrorSuccess, 0, when it worked), and as its
// reason what the code alone cannot say, for a second line of the message the user
// sees ("<file>, line 7: <what is wrong>"); "" when there is nothing to add, as with
// advapi32, whose codes say it all. Two backends: advapi32 (win32/) and a file of our
// own on Linux (regfile/).
//
// Text is UTF-8, and so is the data of the string types (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ): the backends show a value as an ANSI caller of the registry
// sees it, with UTF-8 as the code page. Sizes, and the kErrorMoreData rule of a
// buffer that is too small, are reckoned on those UTF-8 bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Failure.h"
#include "platform/rtl/WindowsErrors.h"

// An open key. Only the backend that handed it out knows what it stands for.
enum class RegKey : std::uintptr_t { None = 0 };

// The root of every path: HKEY_CURRENT_USER (the same number as on Windows).
inline constexpr RegKey kCurrentUserKey = static_cast<RegKey>(0x80000001u);

// Value types, with the numbers Windows gives them.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;
inline constexpr std::uint32_t kRegQword = 11;

class RegistryApi {
 public:
  virtual ~RegistryApi() = default;

  // RegCreateKeyEx (no class, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, default
  // security): opens `path` below `parent` (an open key or kCurrentUserKey),
  // creating every missing key on the way. `key` is set only on success.
  virtual Failure CreateKey(RegKey parent, std::string_view path, RegKey& key) = 0;
  // RegOpenKeyEx with KEY_ALL_ACCESS: the same, creating nothing.
  virtual Failure OpenKey(RegKey parent, std::string_view path, RegKey& key) = 0;
  // RegQueryValueEx. `type`, `data` and `size` may each be null (size may be
  // null only when data is). With data, *size is the room in the buffer on the
  // way in; on the way out it is the size of the value's data, also when the
  // call fails with kErrorMoreData because the room was too small.
  virtual Failure QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                             std::uint32_t* size) = 0;
  // RegSetValueEx: creates or replaces the value, type and all.
  virtual Failure SetValue(RegKey key, std::string_view name, std::uint32_t type,
                           std::string_view data) = 0;
  // RegCloseKey. The handle is released whatever the result. A backend that keeps a
  // key's writes until its close (the Linux settings file) writes them here, and a failure to do so
  // is the result: none of those writes is then stored.
  virtual Failure CloseKey(RegKey key) = 0;

  // What the backend has to tell the user, once, about its storage as a whole rather
  // than about one call: the settings file that could not be read and was
  // kept aside, for instance. "" when there is nothing, and again once taken.
  virtual std::string TakeNotice() { return ""; }
};
