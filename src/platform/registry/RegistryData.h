#pragma once
// How a value's data looks to RegistryApi's callers, shared by both backends so
// that they answer alike: the registry keeps string data in UTF-16LE, callers
// see it in UTF-8, and a query copies out as RegQueryValueEx does.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Failure.h"

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: data that is text.
bool IsStringType(std::uint32_t type);

// The data as kept in the registry (UTF-16LE for the string types) and as the
// caller sees it (UTF-8). Other types are bytes either way.
std::string ToCallerData(std::uint32_t type, std::string_view stored);
std::string ToStoredData(std::uint32_t type, std::string_view callerData);

// RegQueryValueEx's side of a query for a value found: fills in type and size,
// and copies the data when a buffer is given and large enough; a buffer that is
// too small gives kErrorMoreData with *size set to the room needed.
Failure CopyValueOut(std::uint32_t valueType, std::string_view callerData, std::uint32_t* type,
                     void* data, std::uint32_t* size);

// The size of string data (as the caller sees it, UTF-8) to an ANSI caller in
// Windows-1251, which has one byte for every UTF-16 unit: the NULs it holds included.
std::uint32_t AnsiSize(std::string_view callerData);
