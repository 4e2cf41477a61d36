#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileSyntax.h"
#include "platform/rtl/Failure.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/WindowsErrors.h"

namespace {

// How many keys deep below its root a registry tree may go, as on Windows.
constexpr std::size_t kMaxKeyDepth = 512;

// The file cannot be read: the fault and the line it is on, for the message.
Failure AtLine(int line, const std::string& what) {
  return {kErrorBadDatabase, "line " + std::to_string(line) + ": " + what};
}

int LineAt(std::string_view text, std::size_t pos) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
}

// The line of the first unit that is not well-formed UTF-16, in a text that has one.
int IllFormedUtf16Line(std::string_view units) {
  int line = 1;
  while (true) {
    std::size_t end = 0;
    while (end + 1 < units.size() && !(units[end] == '\n' && units[end + 1] == '\0')) end += 2;
    const bool last = end + 1 >= units.size();
    std::string unused;
    if (last || !Utf16LeToUtf8(units.substr(0, end), unused, IllFormed::Fail)) return line;
    units.remove_prefix(end + 2);
    ++line;
  }
}

// The text the parser reads, as UTF-8: a UTF-8 file's bytes, checked, or a UTF-16 file
// decoded as a whole.
Failure ReadableText(std::string_view bytes, std::string& text) {
  if (bytes.starts_with(kUtf16ByteOrderMark)) {
    const std::string_view units = bytes.substr(kUtf16ByteOrderMark.size());
    if (!Utf16LeToUtf8(units, text, IllFormed::Fail)) {
      return AtLine(IllFormedUtf16Line(units), "the text is not well-formed UTF-16");
    }
  } else {
    // UTF-8: as earlier versions of this program wrote it (with no mark), and as
    // hand-made files often are (with one or none).
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t at = pos;
      bool wellFormed = true;
      utf8::Next(bytes, pos, wellFormed);
      if (!wellFormed) {
        return AtLine(LineAt(bytes, at), "the text is not well-formed UTF-8");
      }
    }
    text = bytes;
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    return AtLine(LineAt(text, nul), "a NUL character (a UTF-16 file without its byte-order mark?)");
  }
  return {};
}

// Reads the text line by line into the hive. Every name it cuts from the text at its
// ASCII quotes and backslashes is well-formed UTF-8, as the whole text is.
class Parser {
 public:
  Parser(std::string_view text, HiveKey& hive) : rest_(text), hive_(hive) {}

  // Reads the whole text; stops at the first line that cannot be read.
  Failure Run() {
    bool header = false;
    std::string_view raw;
    while (NextLine(raw)) {
      const std::string_view line = TrimLeft(raw);
      if (TrimRight(line).empty()) continue;
      Failure failure;
      if (!header) {
        if (TrimRight(line) != kRegFileHeader) {
          return Fail("not a registry file: the first line is not \"" +
                      std::string(kRegFileHeader) + "\"");
        }
        header = true;
      } else if (line.front() == ';') {
        continue;
      } else if (line.front() == '[') {
        failure = Section(TrimRight(line));
      } else if (line.front() == '"' || line.front() == '@') {
        failure = Value(line);
      } else {
        failure = Fail("neither a [key], a value nor a comment");
      }
      if (failure) return failure;
    }
    // Keys that exist only as the parents of keys a [-key] removed again (there are
    // none without one: every other key is listed or holds one that is).
    if (removedKeys_) hive_.PruneUnlisted();
    return {};
  }

 private:
  enum class Place { BeforeKeys, InKey, InDeletedKey };

  // The current line cannot be read, for `what`.
  Failure Fail(const std::string& what) const { return AtLine(line_, what); }

  // The text's next line, without its line end; false after the last. The lines are
  // taken one by one from the text, never copied.
  bool NextLine(std::string_view& line) {
    if (done_) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    ++line_;
    return true;
  }

  Failure Section(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') return Fail("the key has no closing ']'");
    std::string_view inner = line.substr(1, line.size() - 2);
    const bool deletion = !inner.empty() && inner.front() == '-';
    if (deletion) inner.remove_prefix(1);
    KeyPath path = SplitKeyPath(inner);
    if (path.empty()) return Fail("the key has no name");
    // The tree is walked and freed recursively; the registry's own limit keeps that
    // shallow, however the file was made.
    if (path.size() - 1 > kMaxKeyDepth) {
      return Fail("the key lies deeper than the " + std::to_string(kMaxKeyDepth) +
                  " levels a registry allows");
    }
    if (deletion) {
      const std::string last = path.back();
      path.pop_back();
      if (HiveKey* parent = FindHiveKey(hive_, path)) parent->RemoveSubkey(last);
      removedKeys_ = true;
      current_ = nullptr;
      place_ = Place::InDeletedKey;
    } else {
      // Only this key's values change until the next [key], so it stays where it is.
      current_ = &CreateHiveKey(hive_, path);
      place_ = Place::InKey;
    }
    return {};
  }

  Failure Value(std::string_view line) {
    std::string& name = name_;
    name.clear();
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!TakeQuoted(line, name)) {
      return Fail("the value name has no closing quote");
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') return Fail("'=' expected after the value name");
    line = TrimLeft(line.substr(1));

    if (place_ == Place::BeforeKeys) return Fail("a value before the first [key]");
    HiveKey* key = current_;

    if (TrimRight(line) == "-") {
      if (key != nullptr) key->RemoveValue(name);
      return {};
    }
    std::uint32_t type = kRegSz;
    std::string data;
    if (Failure failure = Data(line, type, data)) return failure;
    if (key != nullptr) key->SetValue(name, type, std::move(data));
    return {};
  }

  Failure Data(std::string_view text, std::uint32_t& type, std::string& data) {
    if (!text.empty() && text.front() == '"') {
      type = kRegSz;
      if (Failure failure = StringData(text, data)) return failure;
      return ExpectEnd(text);
    }
    if (TakeWord(text, "dword:")) {
      std::uint32_t number = 0;
      if (!TakeHexNumber(text, 8, number)) return Fail("dword: needs 1 to 8 hex digits");
      type = kRegDword;
      data = {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8 & 0xFF),
              static_cast<char>(number >> 16 & 0xFF), static_cast<char>(number >> 24)};
      return ExpectEnd(text);
    }
    if (TakeWord(text, "hex")) {
      type = kRegBinary;
      if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!TakeHexNumber(text, 8, type) || text.empty() || text.front() != ')') {
          return Fail("hex( needs a type number of 1 to 8 hex digits and ')'");
        }
        text.remove_prefix(1);
      }
      if (!TakeWord(text, ":")) return Fail("':' expected after hex");
      return Bytes(text, data);
    }
    return Fail("unknown kind of value data");
  }

  // The data of the "..." string at the front of `text`, which it takes off: UTF-16LE
  // with its final NUL.
  Failure StringData(std::string_view& text, std::string& data) {
    if (!TakeQuoted(text, value_)) return Fail("the string has no closing quote");
    Utf8ToUtf16Le(value_, data, IllFormed::Replace);  // the whole text is known to be UTF-8
    data.append(2, '\0');
    return {};
  }

  // Comma-separated hex bytes, continued on the next line after a final "\".
  Failure Bytes(std::string_view first, std::string& bytes) {
    std::string list(TrimRight(first));
    std::string_view next;
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (!NextLine(next)) break;
      list += TrimRight(TrimLeft(next));
    }
    std::string_view rest = list;
    while (!TrimLeft(rest).empty()) {
      rest = TrimLeft(rest);
      std::uint32_t byte = 0;
      if (!TakeHexNumber(rest, 2, byte)) return Fail("a byte of hex data is not 1 or 2 hex digits");
      bytes.push_back(static_cast<char>(byte));
      rest = TrimLeft(rest);
      if (rest.empty()) break;
      if (rest.front() != ',') return Fail("',' expected between the bytes of hex data");
      rest.remove_prefix(1);
    }
    return {};
  }

  Failure ExpectEnd(std::string_view rest) const {
    if (!TrimRight(rest).empty()) return Fail("unexpected text after the value");
    return {};
  }

  std::string_view rest_;  // the text after the current line
  bool done_ = false;      // the last line has been taken
  int line_ = 0;           // the current line's number, from 1
  HiveKey& hive_;
  // The current value's name and string: their storage is used again line after line.
  std::string name_;
  std::string value_;
  Place place_ = Place::BeforeKeys;
  HiveKey* current_ = nullptr;  // the key of the values that follow; none after a [-key]
  bool removedKeys_ = false;    // a [-key] was met
};

}  // namespace

Failure ParseRegFile(std::string_view bytes, HiveKey& hive) {
  std::string text;
  if (Failure failure = ReadableText(bytes, text)) return failure;
  HiveKey parsed;
  if (Failure failure = Parser(text, parsed).Run()) return failure;
  hive = std::move(parsed);
  return {};
}
