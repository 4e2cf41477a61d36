#pragma once
// Test support: the entries of a zip archive, inflated, in the order of its central
// directory. Enough of the format for the archives the Word writer makes, checked as it
// reads (signatures, sizes, CRC-32); a fault is a test failure.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Fails the current test (and returns what it read so far) on a malformed archive.
ZipEntries ReadZip(std::string_view archive);

}  // namespace testing_support
