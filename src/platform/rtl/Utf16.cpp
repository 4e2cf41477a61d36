/*
 * Each direction has one template that takes a small callable for reading or storing units, so
 * char16_t strings, wchar_t strings and little-endian bytes share the same surrogate arithmetic
 * and the same handling of bad input. Towards UTF-16, utf8::Next yields a code point and
 * EncodeUtf16 splits it; on the way back, surrogate pairs are joined before utf8::Append writes
 * the bytes. Conversions that can fail build a local string and hand it over only on success,
 * leaving the caller's output untouched otherwise.
 */
#include "platform/rtl/Utf16.h"

#include <cstdint>

#include "platform/rtl/Utf8.h"

namespace {

constexpr char32_t kFirstOutsideBmp = 0x10000;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Puts `code` as one or two UTF-16 units through `put`.
template <typename Put>
void EncodeUtf16(char32_t code, Put put) {
  if (code < kFirstOutsideBmp) {
    put(static_cast<char16_t>(code));
  } else {
    // U+1F600 leaves offset 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten, 0x200,
    // give 0xDE00.
    const char32_t offset = code - kFirstOutsideBmp;
    put(static_cast<char16_t>(0xD800 + (offset >> 10)));
    put(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
  }
}

// UTF-8 to UTF-16 units through `put`; false, with nothing promised about what was
// put, when `mode` is Fail and the text is ill-formed.
template <typename Put>
bool FromUtf8(std::string_view text, IllFormed mode, Put put) {
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII, most of the text the program converts, is one unit as it stands.
    if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
      put(static_cast<char16_t>(byte));
      ++pos;
      continue;
    }
    bool wellFormed = true;
    const char32_t code = utf8::Next(text, pos, wellFormed);
    if (!wellFormed && mode == IllFormed::Fail) return false;
    // Under Replace a bad part arrives here as U+FFFD already, put in by the decoder.
    EncodeUtf16(code, put);
  }
  return true;
}

// `count` UTF-16 units, the i-th given by `unit(i)`, to UTF-8.
template <typename Unit>
bool ToUtf8(std::size_t count, Unit unit, IllFormed mode, std::string& out) {
  out.reserve(out.size() + count * 3 / 2);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t code = unit(i);
    // The bound is tested before unit(i + 1) because the callables index without checking.
    if (IsHighSurrogate(code) && i + 1 < count && IsLowSurrogate(unit(i + 1))) {
      code = kFirstOutsideBmp + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      if (mode == IllFormed::Fail) return false;
      // Only the lone surrogate is used up; the unit after it is read afresh in the next round.
      code = utf8::kReplacement;
    }
    utf8::Append(out, code);
  }
  return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: four bytes make at most two units, and an ill-formed part of one byte or
  // more makes one.
  out.reserve(text.size());
  FromUtf8(text, IllFormed::Replace, [&](char16_t unit) { out.push_back(unit); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  ToUtf8(
      text.size(), [&](std::size_t i) -> char32_t { return text[i]; }, IllFormed::Replace, out);
  return out;
}

std::string_view CutToUtf16Units(std::string_view text, std::size_t room) {
  std::size_t pos = 0;
  std::size_t units = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    const std::size_t width = utf8::Next(text, next) < kFirstOutsideBmp ? 1 : 2;
    // With room 3, "ab" and then U+1F600 stops at 2 + 2 > 3 and returns "ab". An ill-formed part
    // counts as one unit, matching the U+FFFD it converts to.
    if (units + width > room) break;
    units += width;
    pos = next;
  }
  return text.substr(0, pos);
}

bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16le, IllFormed mode) {
  std::string out;
  out.reserve(utf8.size() * 2);
  const bool converted = FromUtf8(utf8, mode, [&](char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  });
  if (converted) utf16le = std::move(out);
  return converted;
}

bool Utf16LeToUtf8(std::string_view utf16le, std::string& utf8, IllFormed mode) {
  if (utf16le.size() % 2 != 0 && mode == IllFormed::Fail) return false;
  const auto unit = [&](std::size_t i) -> char32_t {
    // Without the unsigned casts, a byte of 0x80 or more could be sign-extended and spoil the
    // unit's upper bits.
    return static_cast<unsigned char>(utf16le[2 * i]) |
           static_cast<char32_t>(static_cast<unsigned char>(utf16le[2 * i + 1])) << 8;
  };
  std::string out;
  if (!ToUtf8(utf16le.size() / 2, unit, mode, out)) return false;
  utf8 = std::move(out);
  return true;
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t is a UTF-16 unit");

std::wstring Widen(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  FromUtf8(text, IllFormed::Replace,
           [&](char16_t unit) { out.push_back(static_cast<wchar_t>(unit)); });
  return out;
}

// Windows permits unpaired surrogates in file names; they become U+FFFD here, so such a name does
// not survive a trip back through Widen.
std::string Narrow(std::wstring_view text) {
  std::string out;
  ToUtf8(
      text.size(), [&](std::size_t i) -> char32_t { return static_cast<char16_t>(text[i]); },
      IllFormed::Replace, out);
  return out;
}
#endif
