// The system's words for a failure, as the messages that give a reason show them.

#include "platform/rtl/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

#ifdef _WIN32
TEST(SystemReason, IsTheSystemMessageWithoutItsFullStopOrLineEnd) {
  // File not found, path not found, access denied, sharing violation, disk full:
  // in the language of the system, so only their shape is the same everywhere.
  for (const int code : {2, 3, 5, 32, 112}) {
    SCOPED_TRACE(code);
    const std::string reason = SystemReason(code);
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(reason, "error " + std::to_string(code));
    EXPECT_EQ(std::string(". \r\n").find(reason.back()), std::string::npos);
  }
}

TEST(SystemReason, NamesTheCodeWhenTheSystemHasNoWordsForIt) {
  // A code with the customer bit set: no system message has one.
  EXPECT_EQ(SystemReason(0x2000ABCD), "error 536914893");
}
#else
TEST(SystemReason, IsStrerrorsText) {
  const struct {
    int error;
    const char* reason;
  } cases[] = {
      {ENOENT, "No such file or directory"},
      {EACCES, "Permission denied"},
      {EISDIR, "Is a directory"},
      {ENOSPC, "No space left on device"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemReason(c.error), c.reason);
}
#endif

}  // namespace
