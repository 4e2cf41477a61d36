#pragma once
// The title page's fixture, data/empty-fields.html: the document for empty fields with
// the switch off, byte for byte. Other expected documents are told as it with a few
// lines changed, so each case says only where it differs.

#include <map>
#include <string>
#include <vector>

namespace testing_support {

std::string EmptyFieldsDocument();

// `document` with the lines numbered (from 1) in `lines` replaced; a value is the text
// between its line ends and may itself hold a line end.
std::string WithLines(const std::string& document, const std::map<int, std::string>& lines);

// The lines of a document, each without its CR LF; bytes after the last CR LF fail the test.
std::vector<std::string> SplitLines(const std::string& bytes);

}  // namespace testing_support
