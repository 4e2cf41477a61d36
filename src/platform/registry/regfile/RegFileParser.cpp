#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "platform/registry/regfile/NameFolding.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileSyntax.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Utf8.h"

namespace {

// How many keys deep below its root a registry tree may go, as on Windows.
constexpr std::size_t kMaxKeyDepth = 512;

struct ParseFailure {
  int line;
  std::string what;
};

// How many names a key path holds, as SplitKeyPath would give them.
std::size_t PartCount(std::string_view path) {
  std::size_t parts = 0;
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) ++parts;
    start = end + 1;
  }
  return parts;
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

// In a UTF-16 file, the text the parser reads is the units' ASCII: a byte for each unit,
// the unit itself below 0x80 and kOther for any other. Every character the syntax gives
// a meaning to is ASCII, so lines, keys, names and strings lie in it where they lie in
// the units; a name that holds any other character is decoded as the parser reaches it,
// and a string's units are copied from the file.
constexpr char kOther = '\x80';

std::string AsciiOfUnits(std::string_view units) {
  if (units.size() % 2 != 0) {
    throw ParseFailure{IllFormedUtf16Line(units), "the text is not well-formed UTF-16"};
  }
  std::string ascii(units.size() / 2, '\0');
  const auto* bytes = reinterpret_cast<const unsigned char*>(units.data());
  bool surrogates = false;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    const unsigned low = bytes[2 * i];
    const unsigned high = bytes[2 * i + 1];
    ascii[i] = high == 0 && low < 0x80 ? static_cast<char>(low) : kOther;
    surrogates |= (high & 0xF8) == 0xD8;
  }
  // Only a file that has them is read again, for each high surrogate to be followed by a
  // low one and each low one to follow a high one.
  std::string unused;
  if (surrogates && !Utf16LeToUtf8(units, unused, IllFormed::Fail)) {
    throw ParseFailure{IllFormedUtf16Line(units), "the text is not well-formed UTF-16"};
  }
  return ascii;
}

// The text the parser reads: a UTF-8 file's bytes, checked, or a UTF-16 file's ASCII.
// `units16`: the UTF-16LE units, when the file is UTF-16.
std::string ReadableText(std::string_view bytes, std::optional<std::string_view>& units16) {
  std::string text;
  if (bytes.starts_with(kUtf16ByteOrderMark)) {
    units16 = bytes.substr(kUtf16ByteOrderMark.size());
    text = AsciiOfUnits(*units16);
  } else {
    // UTF-8: as earlier versions of this program wrote it (with no mark), and as
    // hand-made files often are (with one or none).
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t at = pos;
      bool wellFormed = true;
      utf8::Next(bytes, pos, wellFormed);
      if (!wellFormed) {
        throw ParseFailure{LineAt(bytes, at), "the text is not well-formed UTF-8"};
      }
    }
    text = bytes;
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    throw ParseFailure{LineAt(text, nul),
                       "a NUL character (a UTF-16 file without its byte-order mark?)"};
  }
  return text;
}

// Reads the text line by line into the hive. Every name it cuts from the text at its
// ASCII quotes and backslashes is well-formed UTF-8 (ReadableText makes sure, and a
// UTF-16 file's names are decoded from its units): the hive keeps them as they stand,
// folded here once.
class Parser {
 public:
  Parser(std::string_view text, std::optional<std::string_view> units16, HiveKey& hive)
      : text_(text), units16_(units16), rest_(text), hive_(hive) {}

  void Run() {
    bool header = false;
    std::string_view raw;
    while (NextLine(raw)) {
      const std::string_view line = TrimLeft(raw);
      if (TrimRight(line).empty()) continue;
      if (!header) {
        if (TrimRight(line) != kRegFileHeader) {
          Fail("not a registry file: the first line is not \"" + std::string(kRegFileHeader) +
               "\"");
        }
        header = true;
      } else if (line.front() == ';') {
        continue;
      } else if (line.front() == '[') {
        Section(TrimRight(line));
      } else if (line.front() == '"' || line.front() == '@') {
        Value(line);
      } else {
        Fail("neither a [key], a value nor a comment");
      }
    }
    // Keys that exist only as the parents of keys a [-key] removed again (there are
    // none without one: every other key is listed or holds one that is).
    if (removedKeys_) hive_.PruneUnlisted();
  }

 private:
  enum class Place { BeforeKeys, InKey, InDeletedKey };
  // A key of the last [key]'s path, with its name as written there and folded.
  struct Level {
    std::string name;
    std::string folded;
    HiveKey* key = nullptr;
  };

  [[noreturn]] void Fail(std::string what) const { throw ParseFailure{line_, std::move(what)}; }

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

  // The text of `span`, a part of the text, as UTF-8: the span itself, unless the file is
  // UTF-16 and the span holds characters other than ASCII, which are decoded from the
  // units (into decoded_, which the next call uses again).
  std::string_view Decoded(std::string_view span) {
    if (!units16_ || span.find(kOther) == std::string_view::npos) return span;
    const auto at = static_cast<std::size_t>(span.data() - text_.data());
    decoded_.clear();
    Utf16LeToUtf8(units16_->substr(2 * at, 2 * span.size()), decoded_,
                  IllFormed::Fail);  // checked by AsciiOfUnits
    return decoded_;
  }

  // TakeQuoted, with the characters the text stands for.
  bool TakeQuotedText(std::string_view& text, std::string& value) {
    const std::string_view from = text;
    if (!TakeQuoted(text, value)) return false;
    if (units16_ && value.find(kOther) != std::string::npos) {
      std::string_view decoded = Decoded(from.substr(0, from.size() - text.size()));
      TakeQuoted(decoded, value);
    }
    return true;
  }

  void Section(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') Fail("the key has no closing ']'");
    std::string_view inner = line.substr(1, line.size() - 2);
    const bool deletion = !inner.empty() && inner.front() == '-';
    if (deletion) inner.remove_prefix(1);
    const std::size_t parts = PartCount(inner);
    if (parts == 0) Fail("the key has no name");
    // The tree is walked and freed recursively; the registry's own limit keeps that
    // shallow, however the file was made.
    if (parts - 1 > kMaxKeyDepth) {
      Fail("the key lies deeper than the " + std::to_string(kMaxKeyDepth) +
           " levels a registry allows");
    }
    if (deletion) {
      KeyPath path = SplitKeyPath(Decoded(inner));
      const std::string last = path.back();
      path.pop_back();
      if (HiveKey* parent = FindHiveKey(hive_, path)) parent->RemoveSubkey(last);
      levels_.clear();  // the removed key's siblings have moved
      removedKeys_ = true;
      current_ = nullptr;
      place_ = Place::InDeletedKey;
    } else {
      // Only this key's values change until the next [key], so it stays where it is.
      current_ = &KeyOfPath(inner);
      place_ = Place::InKey;
    }
  }

  // The key a [key] names, created with the keys above it when missing. A file lists a
  // key's subkeys after it and beside one another, as it is written, so a path mostly
  // begins with parts of the one before: the keys of those parts are taken from
  // `levels_` instead of being looked up (or their names folded) again. They stay where
  // they are meanwhile: a new key moves only its siblings, which lie past the parts
  // shared, and a [-key], which moves its own siblings, empties `levels_`.
  HiveKey& KeyOfPath(std::string_view path) {
    HiveKey* key = &hive_;
    std::size_t level = 0;
    bool shared = true;
    for (std::size_t start = 0; start < path.size();) {
      const std::size_t end = std::min(path.find('\\', start), path.size());
      if (end > start) {
        const std::string_view part = Decoded(path.substr(start, end - start));
        bool partFolded = false;
        if (shared && level < levels_.size() && SameKey(levels_[level], part, partFolded)) {
          key = levels_[level].key;
        } else {
          shared = false;
          levels_.resize(level + 1);
          Level& at = levels_[level];
          at.name.assign(part);
          if (partFolded) {
            std::swap(at.folded, folded_);
          } else {
            FoldNameInto(part, at.folded);
          }
          key = &key->AddSubkey(part, at.folded);
          at.key = key;
        }
        ++level;
      }
      start = end + 1;
    }
    levels_.resize(level);
    key->listed = true;
    return *key;
  }

  // Whether `part` names the key of `level`: the same text, or the same folded. When it
  // was folded (`folded`), the part folded is left in `folded_`, for a new key to take.
  bool SameKey(const Level& level, std::string_view part, bool& folded) {
    if (level.name == part) return true;
    // Folding keeps the length of a well-formed name, as both are.
    if (level.name.size() != part.size()) return false;
    FoldNameInto(part, folded_);
    folded = true;
    return level.folded == folded_;
  }

  void Value(std::string_view line) {
    std::string& name = name_;
    name.clear();
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!TakeQuotedText(line, name)) {
      Fail("the value name has no closing quote");
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') Fail("'=' expected after the value name");
    line = TrimLeft(line.substr(1));

    if (place_ == Place::BeforeKeys) Fail("a value before the first [key]");
    HiveKey* key = current_;

    if (TrimRight(line) == "-") {
      if (key != nullptr) key->RemoveValue(name);
      return;
    }
    std::uint32_t type = kRegSz;
    std::string data = Data(line, type);
    if (key != nullptr) {
      FoldNameInto(name, folded_);
      key->SetValue(name, folded_, type, std::move(data));
    }
  }

  std::string Data(std::string_view text, std::uint32_t& type) {
    if (!text.empty() && text.front() == '"') {
      std::string data = StringData(text);
      ExpectEnd(text);
      type = kRegSz;
      return data;
    }
    if (TakeWord(text, "dword:")) {
      std::uint32_t number = 0;
      if (!TakeHexNumber(text, 8, number)) Fail("dword: needs 1 to 8 hex digits");
      ExpectEnd(text);
      type = kRegDword;
      return std::string{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8 & 0xFF),
                         static_cast<char>(number >> 16 & 0xFF), static_cast<char>(number >> 24)};
    }
    if (TakeWord(text, "hex")) {
      type = kRegBinary;
      if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!TakeHexNumber(text, 8, type) || text.empty() || text.front() != ')') {
          Fail("hex( needs a type number of 1 to 8 hex digits and ')'");
        }
        text.remove_prefix(1);
      }
      if (!TakeWord(text, ":")) Fail("':' expected after hex");
      return Bytes(text);
    }
    Fail("unknown kind of value data");
  }

  // The data of the "..." string at the front of `text`, which it takes off: UTF-16LE
  // with its final NUL. When the file is UTF-16 and the string holds no escapes, its
  // units are the file's own, copied rather than decoded and encoded again.
  std::string StringData(std::string_view& text) {
    std::string data;
    const std::size_t close = text.find('"', 1);
    const std::string_view inner = text.substr(1, close - 1);
    if (units16_ && close != std::string_view::npos &&
        inner.find('\\') == std::string_view::npos) {
      // A unit for each character of the text.
      const auto from = static_cast<std::size_t>(inner.data() - text_.data());
      data.reserve(2 * inner.size() + 2);
      data.assign(units16_->substr(2 * from, 2 * inner.size()));
      text.remove_prefix(close + 1);
    } else {
      if (!TakeQuotedText(text, value_)) Fail("the string has no closing quote");
      Utf8ToUtf16Le(value_, data, IllFormed::Replace);  // the whole line is known to be UTF-8
    }
    data.append(2, '\0');
    return data;
  }

  // Comma-separated hex bytes, continued on the next line after a final "\".
  std::string Bytes(std::string_view first) {
    std::string list(TrimRight(first));
    std::string_view next;
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (!NextLine(next)) break;
      list += TrimRight(TrimLeft(next));
    }
    std::string bytes;
    std::string_view rest = list;
    while (!TrimLeft(rest).empty()) {
      rest = TrimLeft(rest);
      std::uint32_t byte = 0;
      if (!TakeHexNumber(rest, 2, byte)) Fail("a byte of hex data is not 1 or 2 hex digits");
      bytes.push_back(static_cast<char>(byte));
      rest = TrimLeft(rest);
      if (rest.empty()) break;
      if (rest.front() != ',') Fail("',' expected between the bytes of hex data");
      rest.remove_prefix(1);
    }
    return bytes;
  }

  void ExpectEnd(std::string_view rest) const {
    if (!TrimRight(rest).empty()) Fail("unexpected text after the value");
  }

  const std::string_view text_;
  const std::optional<std::string_view> units16_;  // the file's units, if it is UTF-16
  std::string_view rest_;  // the text after the current line
  std::string decoded_;  // what Decoded gave last
  bool done_ = false;      // the last line has been taken
  int line_ = 0;           // the current line's number, from 1
  HiveKey& hive_;
  // A folded name, the current value's name and string: their storage is used again
  // line after line.
  std::string folded_;
  std::string name_;
  std::string value_;
  Place place_ = Place::BeforeKeys;
  HiveKey* current_ = nullptr;  // the key of the values that follow; none after a [-key]
  // The keys of the last [key]'s path, from the top's subkey down.
  std::vector<Level> levels_;
  bool removedKeys_ = false;  // a [-key] was met
};

}  // namespace

bool ParseRegFile(std::string_view bytes, HiveKey& hive, RegFileError& error) {
  try {
    HiveKey parsed;
    std::optional<std::string_view> units16;
    const std::string text = ReadableText(bytes, units16);
    Parser(text, units16, parsed).Run();
    hive = std::move(parsed);
    return true;
  } catch (const ParseFailure& failure) {
    error = RegFileError{failure.line, failure.what};
    return false;
  }
}
