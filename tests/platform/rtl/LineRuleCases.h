/*
 * A table of named inputs with the expected copy of each, kept apart from the tests that loop over
 * it. The copy shows the rules: LF ends a line, a CR is dropped wherever it stands, byte 26 ends
 * the file, and each line written ends with CR LF.
 */
#pragma once
// Files as they may be found on disk, and what copying them line by line
// (read a line, write it back with CR LF) must give.

#include <string>
#include <vector>

struct LineRuleCase {
  const char* name;
  // Strings rather than char pointers, because a case may hold NUL bytes; such literals need the s
  // suffix to keep their full length.
  std::string file;
  std::string copy;
};

inline std::vector<LineRuleCase> LineRuleCases() {
  using namespace std::string_literals;
  const std::string longLine(10'000, 'x');
  const std::string longerThanAnyBuffer(200'000, 'y');
  return {
      {"empty file", "", ""},
      {"CR LF lines", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"LF lines", "a\nb\n", "a\r\nb\r\n"},
      {"last line without its end", "a\r\nb", "a\r\nb\r\n"},
      {"lone CR inside a line", "a\rb\r\n", "ab\r\n"},
      {"lone CR at the very end", "a\r", "a\r\n"},
      {"file of one CR", "\r", "\r\n"},
      {"CR CR LF", "a\r\r\nb", "a\r\nb\r\n"},
      {"empty lines", "\n\r\n\n", "\r\n\r\n\r\n"},
      {"NUL kept", "x\0y\r\n\0"s, "x\0y\r\n\0\r\n"s},
      {"byte 26 at a line start", "a\r\n\x1A" "b\r\n", "a\r\n"},
      {"byte 26 first of all", "\x1A" "abc", ""},
      {"byte 26 inside a line", "a\x1A" "b\r\nc\r\n", "a\r\n"},
      {"byte 26 after a lone CR", "a\r\x1A" "b", "a\r\n"},
      {"Windows-1251 bytes", "\xC2\xC0\xD0\xC8\xC0\xCD\xD2\xFF\x98\r\n", "\xC2\xC0\xD0\xC8\xC0\xCD\xD2\xFF\x98\r\n"},
      {"line of 10,000 bytes", longLine + "\r\nz", longLine + "\r\nz\r\n"},
      {"line longer than the buffers", longerThanAnyBuffer + "\n", longerThanAnyBuffer + "\r\n"},
  };
}
