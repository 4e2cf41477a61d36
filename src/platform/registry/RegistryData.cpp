/*
 * Turns string data between stored UTF-16LE and the callers' UTF-8, and answers queries from the
 * converted bytes.
 */
#include "platform/registry/RegistryData.h"

#include <cstring>

#include "platform/registry/RegistryApi.h"
#include "platform/rtl/Utf16.h"

bool IsStringType(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

std::string ToCallerData(std::uint32_t type, std::string_view stored) {
  if (!IsStringType(type)) return std::string(stored);
  std::string utf8;
  Utf16LeToUtf8(stored, utf8, IllFormed::Replace);
  return utf8;
}

std::string ToStoredData(std::uint32_t type, std::string_view callerData) {
  if (!IsStringType(type)) return std::string(callerData);
  std::string utf16le;
  Utf8ToUtf16Le(callerData, utf16le, IllFormed::Replace);
  return utf16le;
}

Failure CopyValueOut(std::uint32_t valueType, std::string_view callerData, std::uint32_t* type,
                     void* data, std::uint32_t* size) {
  if (data != nullptr && size == nullptr) return {kErrorInvalidParameter};
  // Set before the room is checked, because TRegistry::ReadInteger looks at the type after
  // kErrorMoreData.
  if (type != nullptr) *type = valueType;
  if (size == nullptr) return {};
  // Read before *size is overwritten: room 4 for 7 bytes leaves 7 there and copies nothing.
  const std::uint32_t room = *size;
  *size = static_cast<std::uint32_t>(callerData.size());
  if (data == nullptr) return {};
  if (room < callerData.size()) return {kErrorMoreData};
  // An empty view may hold a null pointer, which memcpy must not get.
  if (!callerData.empty()) std::memcpy(data, callerData.data(), callerData.size());
  return {};
}

std::uint32_t AnsiSize(std::string_view callerData) {
  // Three Cyrillic letters and a NUL are 7 bytes in UTF-8 but 4 units here.
  return static_cast<std::uint32_t>(Utf8ToUtf16(callerData).size());
}
