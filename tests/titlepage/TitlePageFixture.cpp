/*
 * Reads the fixture document once and edits documents line by line: WithLines cuts one up with
 * SplitLines, swaps the numbered lines and joins them again with CR LF.
 */
#include "titlepage/TitlePageFixture.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace testing_support {

std::string EmptyFieldsDocument() {
  static const std::string bytes = ReadBytes(ZORBAL_TITLEPAGE_DATA "/empty-fields.html");
  return bytes;
}

std::string WithLines(const std::string& document, const std::map<int, std::string>& lines) {
  std::vector<std::string> all = SplitLines(document);
  for (const auto& [number, text] : lines) all.at(static_cast<std::size_t>(number - 1)) = text;
  std::string bytes;
  for (const std::string& line : all) bytes.append(line).append("\r\n");
  return bytes;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

}  // namespace testing_support
