// The settings file's parser against any bytes at all: it must never crash, a
// file it refuses must be refused with a line inside the file, and a hive it
// accepts (UTF-16LE as the program writes it, or UTF-8 as earlier versions did) must
// come back the same when written out, in UTF-16LE with its mark, and read again. A
// UTF-8 file it accepts must read the same as its text in UTF-16LE.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/regfile/RegFile.h"
#include "platform/rtl/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HiveKey hive;
  if (const Failure failure = ParseRegFile(bytes, hive)) {
    // "line N: what". A UTF-16 file has at most one line per two bytes, a UTF-8 one per byte.
    const std::string_view reason = failure.reason;
    const std::size_t colon = reason.find(": ");
    int line = 0;
    if (!reason.starts_with("line ") || colon == std::string_view::npos ||
        std::from_chars(reason.data() + 5, reason.data() + colon, line).ptr != reason.data() + colon ||
        line < 1 || line > static_cast<int>(size) + 1 || colon + 2 == reason.size()) {
      std::abort();
    }
    return 0;
  }
  if (!bytes.starts_with("\xFF\xFE")) {
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string units;
    HiveKey fromUnits;
    if (!Utf8ToUtf16Le(text, units, IllFormed::Fail) ||
        ParseRegFile("\xFF\xFE" + units, fromUnits) || !(fromUnits == hive)) {
      std::abort();
    }
  }
  const std::string written = FormatRegFile(hive);
  if (written.rfind("\xFF\xFE", 0) != 0) std::abort();
  HiveKey again;
  if (ParseRegFile(written, again)) std::abort();
  if (!(again == hive)) std::abort();
  if (FormatRegFile(again) != written) std::abort();
  return 0;
}
