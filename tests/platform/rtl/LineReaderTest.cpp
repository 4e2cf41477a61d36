/*
 * Drives LineReader from sources in memory through its loop of Eof and ReadLn. The shared line
 * rule cases are copied with several buffer sizes, and separate tests cover reading past the end
 * and a source that throws.
 */
#include "platform/rtl/LineReader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rtl/StringTextOutput.h"
#include "LineRuleCases.h"

namespace {

std::string Copy(LineReader& reader) {
  StringTextOutput out;
  while (!reader.Eof()) out.WriteLn(reader.ReadLn());
  return out.Take();
}

// Small buffers put every CR LF and byte 26 at a buffer edge somewhere.
TEST(LineReader, CopiesByTheLineRulesWhateverTheBufferSize) {
  for (const LineRuleCase& c : LineRuleCases()) {
    for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                         LineReader::kDefaultBufferSize}) {
      SCOPED_TRACE(std::string(c.name) + ", buffer of " + std::to_string(bufferSize));
      MemoryByteSource source(c.file);
      LineReader reader(source, bufferSize);
      EXPECT_EQ(Copy(reader), c.copy);
    }
  }
}

TEST(LineReader, StaysAtTheEndOnceAByte26IsMet) {
  // The literal is split because a hex escape takes every hex digit after it: "\x1Ab" would be
  // read as one escape.
  MemoryByteSource source("a\x1A" "b\r\nc\r\n");
  LineReader reader(source);
  EXPECT_FALSE(reader.Eof());
  EXPECT_EQ(reader.ReadLn(), "a");
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadLn(), "");
  EXPECT_TRUE(reader.Eof());
}

TEST(LineReader, ReadingPastTheEndGivesEmptyLines) {
  MemoryByteSource source("only\r\n");
  LineReader reader(source);
  EXPECT_EQ(reader.ReadLn(), "only");
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadLn(), "");
}

// Gives one byte on the first call and throws on each later one, so the failure comes in the
// middle of a line.
class FailingSource final : public ByteSource {
 public:
  std::size_t Read(char* buffer, std::size_t size) override {
    if (calls_++ == 0 && size > 0) {
      buffer[0] = 'a';
      return 1;
    }
    throw std::runtime_error("read failed");
  }

 private:
  int calls_ = 0;
};

// With a buffer of 1, Eof can answer from the "a" already delivered. ReadLn must then read again
// to find the line's end, and that second read throws.
TEST(LineReader, PassesASourceFailureOn) {
  FailingSource source;
  LineReader reader(source, 1);
  EXPECT_FALSE(reader.Eof());
  EXPECT_THROW(reader.ReadLn(), std::runtime_error);
}

}  // namespace
