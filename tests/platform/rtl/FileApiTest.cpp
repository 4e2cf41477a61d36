// Reading a file to its end through the file calls, as the PDF writer and the settings
// file do.

#include "platform/rtl/FileApi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/rtl/WindowsErrors.h"

#include "support/TempDir.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

std::string Sample(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// Reads the file `size` bytes long up to `limit`: the failure and what came.
std::pair<Failure, std::string> ReadLimited(const TempDir& dir, std::size_t size,
                                            std::size_t limit) {
  WriteBytes(dir.path() / "file", Sample(size));
  file_api::NativeHandle handle = file_api::kNoHandle;
  EXPECT_EQ(file_api::Open(dir.file("file"), file_api::Access::Read, handle).code, 0);
  std::string bytes;
  Failure failure = file_api::ReadToEnd(handle, limit, bytes);
  (void)file_api::Close(handle);
  return {failure, bytes};
}

TEST(ReadToEnd, GivesTheWholeFileOrStopsOnceMoreThanTheLimitHasCome) {
  TempDir dir;
  const struct {
    std::size_t size, limit;
    bool whole;
  } cases[] = {
      {0, 0, true},           {0, 100, true},           {100, 100, true},
      {100, 99, false},       {100000, 200000, true},   {100000, 1000, false},
      {100000, 99999, false}, {100000, 100000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    const auto [failure, bytes] = ReadLimited(dir, c.size, c.limit);
    EXPECT_FALSE(failure);
    EXPECT_EQ(failure.code, 0);
    EXPECT_EQ(failure.reason, "");
    if (c.whole) {
      EXPECT_EQ(bytes, Sample(c.size));
    } else {
      // More than the limit tells the caller the file is larger; never the whole of a
      // large file.
      EXPECT_GT(bytes.size(), c.limit);
      EXPECT_LE(bytes.size(), c.limit + 16 * 1024);
      EXPECT_EQ(bytes, Sample(c.size).substr(0, bytes.size()));
    }
  }
}

TEST(ReadToEnd, AFailedReadGivesItsCodeAndTheSystemsWordsAndKeepsWhatCameBefore) {
  TempDir dir;
  file_api::NativeHandle handle = file_api::kNoHandle;
  ASSERT_EQ(file_api::Open(dir.file("file"), file_api::Access::Write, handle).code, 0);
  const file_api::FileHandle file(handle);
  std::string bytes = "before";
  // A handle open for writing only.
  const Failure failure = file_api::ReadToEnd(file.get(), 100, bytes);
  EXPECT_TRUE(failure);
#ifdef _WIN32
  EXPECT_EQ(failure.code, kErrorAccessDenied);
  // The system message, in the system's language: whole, without its full stop.
  EXPECT_NE(failure.reason, "");
  EXPECT_NE(failure.reason, "error 5");
  EXPECT_EQ(std::string(". \r\n").find(failure.reason.back()), std::string::npos);
#else
  EXPECT_EQ(failure.code, kErrorInvalidHandle);  // EBADF
  EXPECT_EQ(failure.reason, std::strerror(EBADF));
#endif
  EXPECT_EQ(bytes, "before");
}

}  // namespace
