/*
 * Checks two pure text rules, the full stop an error box adds to a message and the wording chosen
 * for an I/O error code, and that the exception raised for a code carries both the code and that
 * wording.
 */
#include <gtest/gtest.h>

#include "platform/rtl/ErrorText.h"
#include "platform/rtl/InOutError.h"

namespace {

// Only the last byte decides, compared as unsigned with 0x2E: "c" is 0x63 and gets a stop, "-" is
// 0x2D and does not. An empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterBytesAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"I/O error 32", "I/O error 32."},
      {"Failed to set data for 'Main'", "Failed to set data for 'Main'"},  // 0x27
      {"x.", "x."},                                                        // 0x2E itself
      {"x-", "x-"},                                                        // 0x2D
      {"x/", "x/."},                                                       // 0x2F
      {"x ", "x "},
      {"Ошибка", "Ошибка."},  // the last byte of a multibyte character is above 0x7F
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

// A code without wording of its own, 0 included, falls back to "I/O error " and its number.
TEST(InOutError, ChoosesTheMessageByCode) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"},       {3, "Invalid filename"},        {4, "Too many open files"},
      {5, "File access denied"},   {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {32, "I/O error 32"},        {112, "I/O error 112"},
      {0, "I/O error 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(InOutErrorMessage(c.code), c.message);
    try {
      RaiseInOutError(c.code);
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.code);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
