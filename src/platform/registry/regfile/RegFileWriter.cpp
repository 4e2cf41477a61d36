#include <cstdint>

#include "platform/registry/RegistryApi.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileSyntax.h"
#include "platform/rtl/Utf16.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// regedit keeps hex data within 80 columns, continuing it on indented lines.
constexpr std::size_t kHexWidth = 77;

const char kHexDigits[] = "0123456789abcdef";

// The text of REG_SZ data when "..." carries it exactly: well-formed UTF-16
// ending in its one NUL, with no line break (which would end the line).
bool StringForm(const std::string& data, std::string& text) {
  if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != '\0' ||
      data[data.size() - 2] != '\0') {
    return false;
  }
  if (!Utf16LeToUtf8(std::string_view(data).substr(0, data.size() - 2), text, IllFormed::Fail)) {
    return false;
  }
  return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

void AppendHexData(std::string& out, std::size_t column, const std::string& data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) {
      if (column + 3 > kHexWidth) {
        out += ",\\";
        out += kLineEnd;
        out += "  ";
        column = 2;
      } else {
        out += ',';
        ++column;
      }
    }
    const auto byte = static_cast<unsigned char>(data[i]);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
    column += 2;
  }
}

std::string TypeNumber(std::uint32_t type) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[type & 0xF]);
    type >>= 4;
  } while (type != 0);
  return digits;
}

void AppendValue(std::string& out, const HiveValue& value) {
  const std::size_t start = out.size();
  out += value.name.empty() ? std::string("@") : Quoted(value.name);
  out += '=';
  std::string text;
  if (value.type == kRegSz && StringForm(value.data, text)) {
    out += Quoted(text);
  } else if (value.type == kRegDword && value.data.size() == 4) {
    out += "dword:";
    for (int i = 3; i >= 0; --i) {
      const auto byte = static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  } else {
    out += value.type == kRegBinary ? std::string("hex:") : "hex(" + TypeNumber(value.type) + "):";
    AppendHexData(out, out.size() - start, value.data);
  }
  out += kLineEnd;
}

void AppendKeys(std::string& out, const HiveKey& key, KeyPath& path) {
  for (const auto& subkey : key.Subkeys()) {
    path.push_back(subkey.name);
    if (subkey.listed) {
      out += kLineEnd;
      // "[-" starts a deletion; a leading backslash, which the reader skips, keeps a
      // root whose name starts with '-' a key.
      out += !path.front().empty() && path.front().front() == '-' ? "[\\" : "[";
      out += JoinKeyPath(path) + ']';
      out += kLineEnd;
      for (const auto& value : subkey.Values()) AppendValue(out, value);
    }
    AppendKeys(out, subkey, path);
    path.pop_back();
  }
}

}  // namespace

std::string FormatRegFile(const HiveKey& hive) {
  std::string text(kRegFileHeader);
  text += kLineEnd;
  KeyPath path;
  AppendKeys(text, hive, path);
  text += kLineEnd;
  // The text is well-formed throughout: names are kept so, and a string that is not
  // goes out as hex bytes.
  std::string units;
  Utf8ToUtf16Le(text, units, IllFormed::Replace);
  return std::string(kUtf16ByteOrderMark) + units;
}
