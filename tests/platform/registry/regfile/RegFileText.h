#pragma once
// The settings file's text as the tests write and read it: UTF-8 in the test, UTF-16LE
// with its byte-order mark in the file, as the registry editor exports it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/rtl/Utf16.h"

namespace registry_tests {

// The bytes a file of this text holds when the program writes it.
inline std::string AsWritten(std::string_view text) {
  std::string units;
  if (!Utf8ToUtf16Le(text, units, IllFormed::Fail)) ADD_FAILURE() << "not UTF-8: " << text;
  return "\xFF\xFE" + units;
}

// The text of a file the program wrote; a failure when it is not in that form.
inline std::string WrittenText(std::string_view bytes) {
  if (!bytes.starts_with("\xFF\xFE")) {
    ADD_FAILURE() << "no UTF-16LE byte-order mark";
    return std::string(bytes);
  }
  std::string text;
  if (!Utf16LeToUtf8(bytes.substr(2), text, IllFormed::Fail)) ADD_FAILURE() << "not UTF-16";
  return text;
}

}  // namespace registry_tests
