// Reading a file to its end through the file calls, as the PDF writer does.

#include "platform/rtl/FileApi.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

std::string Sample(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// Reads the file `size` bytes long up to `limit`: the code and what came.
std::pair<int, std::string> ReadLimited(const TempDir& dir, std::size_t size, std::size_t limit) {
  WriteBytes(dir.path() / "file", Sample(size));
  file_api::NativeHandle handle = file_api::kNoHandle;
  EXPECT_EQ(file_api::Open(dir.file("file"), file_api::Access::Read, handle), 0);
  std::string bytes;
  const int code = file_api::ReadToEnd(handle, limit, bytes);
  file_api::Close(handle);
  return {code, bytes};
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
    const auto [code, bytes] = ReadLimited(dir, c.size, c.limit);
    EXPECT_EQ(code, 0);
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

TEST(ReadToEnd, AFailedReadGivesItsCodeAndKeepsWhatCameBefore) {
  TempDir dir;
  file_api::NativeHandle handle = file_api::kNoHandle;
  ASSERT_EQ(file_api::Open(dir.file("file"), file_api::Access::Write, handle), 0);
  std::string bytes = "before";
  EXPECT_NE(file_api::ReadToEnd(handle, 100, bytes), 0) << "a handle open for writing only";
  EXPECT_EQ(bytes, "before");
  file_api::Close(handle);
}

}  // namespace
