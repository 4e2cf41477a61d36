#include "render/FieldsJson.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/rtl/Utf8.h"
#include "render/FieldNames.h"

namespace render {
namespace {

// Deeper nesting is refused rather than recursed into: no field is nested at all.
constexpr int kMaxDepth = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the well-formed UTF-8 sequence at `pos` (a byte of 0x80 or above), or 0,
// by the program's one decoder: a sequence it cannot decode comes back as U+FFFD, which is
// only well-formed as its own three bytes.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  std::size_t next = pos;
  if (utf8::Next(text, next) == utf8::kReplacement && text.substr(pos, 3) != "\xEF\xBF\xBD") {
    return 0;
  }
  return next - pos;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::size_t Offset() const { return pos_; }
  bool AtEnd() const { return pos_ == text_.size(); }
  [[noreturn]] void Malformed() const { throw MalformedJson{pos_}; }

  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  // The next byte after white space; Malformed at the end.
  char Next() {
    SkipSpace();
    if (AtEnd()) Malformed();
    return text_[pos_];
  }
  void Expect(char c) {
    if (Next() != c) Malformed();
    ++pos_;
  }
  void ExpectEnd() {
    SkipSpace();
    if (!AtEnd()) Malformed();
  }

  // Checks and passes over any one value.
  void SkipValue(int depth) {
    if (depth > kMaxDepth) Malformed();
    switch (Next()) {
      case '{':
        ++pos_;
        if (Next() == '}') {
          ++pos_;
          return;
        }
        do {
          if (Next() != '"') Malformed();
          ReadString(nullptr);
          Expect(':');
          SkipValue(depth + 1);
        } while (Comma('}'));
        return;
      case '[':
        ++pos_;
        if (Next() == ']') {
          ++pos_;
          return;
        }
        do SkipValue(depth + 1);
        while (Comma(']'));
        return;
      case '"':
        ReadString(nullptr);
        return;
      case 't':
        Literal("true");
        return;
      case 'f':
        Literal("false");
        return;
      case 'n':
        Literal("null");
        return;
      default:
        Number();
    }
  }

  // After a member or an element: true at a ',' (another follows), false at `close`.
  bool Comma(char close) {
    const char c = Next();
    ++pos_;
    if (c == ',') return true;
    if (c == close) return false;
    --pos_;
    Malformed();
  }

  // The string at the opening quote, its text decoded onto *out (when given).
  void ReadString(std::string* out) {
    ++pos_;
    if (out) out->reserve(out->size() + RawLength());
    for (;;) {
      // A run that needs no decoding goes over in one append.
      const std::size_t start = pos_;
      while (pos_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++pos_;
        } else if (c >= 0xC2 && c <= 0xDF && pos_ + 1 < text_.size() &&
                   (static_cast<unsigned char>(text_[pos_ + 1]) & 0xC0) == 0x80) {
          pos_ += 2;  // two bytes, as Cyrillic letters are: the common case, checked inline
        } else if (const std::size_t length = SequenceLength(text_, pos_)) {
          pos_ += length;
        } else {
          Malformed();
        }
      }
      if (out) out->append(text_.data() + start, pos_ - start);
      if (AtEnd() || static_cast<unsigned char>(text_[pos_]) < 0x20) Malformed();
      if (text_[pos_] == '"') {
        ++pos_;
        return;
      }
      Escape(out);
    }
  }

  // The number at the reader, as its text.
  std::string_view NumberText() {
    const std::size_t start = pos_;
    Number();
    return text_.substr(start, pos_ - start);
  }

  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) Malformed();
    pos_ += word.size();
    return word == "true";
  }

 private:
  // The bytes up to the closing quote: the decoded text is never longer.
  std::size_t RawLength() const {
    std::size_t i = pos_;
    for (;;) {
      const std::size_t quote = text_.find('"', i);
      if (quote == std::string_view::npos) return text_.size() - pos_;
      // A quote after an odd number of backslashes is part of the text.
      std::size_t slashes = 0;
      while (quote - slashes > pos_ && text_[quote - slashes - 1] == '\\') ++slashes;
      if (slashes % 2 == 0) return quote - pos_;
      i = quote + 1;
    }
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      if (AtEnd()) Malformed();
      const char c = text_[pos_];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        Malformed();
      }
    }
    return value;
  }

  void Escape(std::string* out) {
    ++pos_;  // the backslash
    if (AtEnd()) Malformed();
    const char c = text_[pos_];
    char plain = 0;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        plain = c;
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u': {
        ++pos_;
        char32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Malformed();  // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (text_.substr(pos_, 2) != "\\u") Malformed();
          pos_ += 2;
          const char32_t low = Hex4();
          if (low < 0xDC00 || low > 0xDFFF) Malformed();
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out) utf8::Append(*out, code);
        return;
      }
      default:
        Malformed();
    }
    ++pos_;
    if (out) out->push_back(plain);
  }

  void Number() {
    const auto digit = [&] {
      return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9';
    };
    const auto digits = [&] {
      if (!digit()) Malformed();
      while (digit()) ++pos_;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else {
      digits();
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      digits();
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      digits();
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The members of the object at its '{'. The first problem with the fields is kept and
// reading goes on, so that malformed JSON later on is what gets reported.
void ReadMembers(Reader& reader, TTitlePageFields& fields, std::optional<std::string>& problem) {
  reader.Expect('{');
  if (reader.Next() == '}') {
    reader.Expect('}');
    return;
  }
  do {
    if (reader.Next() != '"') reader.Malformed();
    std::string key;
    reader.ReadString(&key);
    reader.Expect(':');
    const char first = reader.Next();
    if (key == "VariantOn") {
      if (first == 't' || first == 'f') {
        fields.VariantOn = reader.Literal(first == 't' ? "true" : "false");
        continue;
      }
      if (!problem) problem = "\"VariantOn\" must be true or false";
    } else {
      const auto* field = std::find_if(std::begin(kTextFields), std::end(kTextFields),
                                       [&key](const auto& entry) { return entry.first == key; });
      if (field == std::end(kTextFields)) {
        if (!problem) problem = "unknown key \"" + key + "\"";
      } else if (first == '"') {
        std::string value;
        reader.ReadString(&value);
        fields.*(field->second) = std::move(value);
        continue;
      } else if (first == '-' || (first >= '0' && first <= '9')) {
        // "Year": 2026 means the text 2026, as it is written.
        fields.*(field->second) = reader.NumberText();
        continue;
      } else if (!problem) {
        problem = "\"" + key + "\" must be a string or a number";
      }
    }
    reader.SkipValue(1);
  } while (reader.Comma('}'));
}

}  // namespace

TTitlePageFields ReadFields(std::string_view text) {
  Reader reader(text);
  if (reader.Next() != '{') {
    reader.SkipValue(0);
    reader.ExpectEnd();
    throw BadFields{"the fields must be one JSON object"};
  }
  // The roles the window shows at its first start, its lists' first items, for a record
  // that names none: a page with no role label reads as a mistake.
  TTitlePageFields fields;
  fields.PerformerRole = kFirstPerformerRole;
  fields.GroupRole = kFirstGroupRole;
  fields.CheckerRole = kFirstCheckerRole;
  std::optional<std::string> problem;
  ReadMembers(reader, fields, problem);
  reader.ExpectEnd();
  if (problem) throw BadFields{*problem};
  return fields;
}

InputShape ShapeOf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  const std::size_t lineEnd = text.find('\n', start);
  if (lineEnd != std::string_view::npos) {
    const std::string_view rest = text.substr(lineEnd);
    const bool more = std::any_of(rest.begin(), rest.end(), [](char c) { return !IsSpace(c); });
    if (more) {
      try {
        Reader first(text.substr(start, lineEnd - start));
        first.SkipValue(0);
        first.ExpectEnd();
        return InputShape::Lines;
      } catch (const MalformedJson&) {
        // Not a line of its own: one value over several lines.
      }
    }
  }
  return start < text.size() && text[start] == '[' ? InputShape::Array : InputShape::Object;
}

void ForEachElement(std::string_view text,
                    const std::function<void(std::size_t, std::string_view)>& record) {
  Reader check(text);
  check.SkipValue(0);
  check.ExpectEnd();

  Reader reader(text);
  reader.Expect('[');
  if (reader.Next() == ']') return;
  do {
    reader.SkipSpace();
    const std::size_t start = reader.Offset();
    reader.SkipValue(1);
    record(start, text.substr(start, reader.Offset() - start));
  } while (reader.Comma(']'));
}

void ForEachLine(std::string_view text,
                 const std::function<void(std::size_t, std::string_view)>& record) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::any_of(line.begin(), line.end(), [](char c) { return !IsSpace(c); })) {
      record(start, line);
    }
    start = end + 1;
  }
}

}  // namespace render
