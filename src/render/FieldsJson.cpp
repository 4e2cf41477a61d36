#include "render/FieldsJson.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/WindowsErrors.h"
#include "render/FieldNames.h"
#include "titlepage/Roles.h"

namespace render {
namespace {

using Json = nlohmann::json;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The events every reader here answers alike: a parse error ends the reading, noted with
// the byte the library read last, and binary values never come from JSON text.
class EventReader : public nlohmann::json_sax<Json> {
 public:
  static constexpr int kNumberOverflow = 406;  // out_of_range.406

  explicit EventReader(std::size_t size) : size_(size) {}

  bool binary(binary_t&) override { return true; }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // `position` counts the bytes read, the one that failed included (and the end, read as
    // one more); the offset is that byte's.
    brokenAt_ = std::min(position == 0 ? 0 : position - 1, size_);
    // A number beyond a double has an error of its own; a lone surrogate is told apart from
    // other broken strings only in the library's words ("surrogate U+D800..U+DBFF must be
    // followed by U+DC00..U+DFFF", "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF").
    if (error.id == kNumberOverflow) {
      malformed_ = "a number too large to read (give it as a string)";
    } else if (std::string_view(error.what()).find("surrogate U+") != std::string_view::npos) {
      malformed_ = "a lone surrogate escape (half of a UTF-16 pair)";
    }
    return false;
  }

 protected:
  // The text is malformed at `offset`: the user's words for it.
  Failure Malformed(const Where& where, std::size_t offset) const {
    return {kErrorInvalidData, malformed_ + " at " + where(offset)};
  }
  // The failure of a reading that ended in a parse error, if it did.
  Failure Broken(const Where& where) const {
    if (!brokenAt_) return {};
    return Malformed(where, *brokenAt_);
  }

 private:
  std::size_t size_;
  std::optional<std::size_t> brokenAt_;
  std::string malformed_ = "malformed JSON";
};

// The text as the library reads it, a byte at a time, noting the byte it read last: the
// library tells where it is only with an error, and a batch needs where each record is.
class NotedBytes {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  NotedBytes(const char* at, const char** lastRead) : at_(at), lastRead_(lastRead) {}
  const char& operator*() const {
    *lastRead_ = at_;
    return *at_;
  }
  NotedBytes& operator++() {
    ++at_;
    return *this;
  }
  NotedBytes operator++(int) {
    NotedBytes before = *this;
    ++at_;
    return before;
  }
  bool operator==(const NotedBytes& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** lastRead_;
};

// Which field a key names: an index into kTextFields, or kVariantOn.
constexpr std::size_t kVariantOn = std::size(kTextFields);

std::optional<std::size_t> FieldOf(std::string_view key) {
  if (key == "VariantOn") return kVariantOn;
  const auto* field = std::find_if(std::begin(kTextFields), std::end(kTextFields),
                                   [key](const auto& entry) { return entry.first == key; });
  if (field == std::end(kTextFields)) return std::nullopt;
  return static_cast<std::size_t>(field - std::begin(kTextFields));
}

// One object of fields. The first problem with the fields is kept and reading goes on, so
// that malformed JSON later on is what gets reported.
class FieldsReader final : public EventReader {
 public:
  explicit FieldsReader(std::size_t size) : EventReader(size) {
    // The roles the window shows at its first start, its lists' first items, for a record
    // that names none: a page with no role label reads as a mistake.
    fields_.PerformerRole = kPerformerRoles.front();
    fields_.GroupRole = kGroupRoles.front();
    fields_.CheckerRole = kCheckerRoles.front();
  }

  Failure Read(std::string_view text, const Where& where, TTitlePageFields& fields) {
    Json::sax_parse(text.data(), text.data() + text.size(), this);
    if (Failure broken = Broken(where)) return broken;
    if (problem_) return {kErrorInvalidData, *problem_};
    fields = std::move(fields_);
    return {};
  }

  bool key(string_t& key) override {
    if (depth_ != 1) return true;
    key_ = std::move(key);
    field_ = FieldOf(key_);
    if (!field_) {
      Refuse("unknown key \"" + key_ + "\"");
    } else if (given_.test(*field_)) {
      Refuse("duplicate key \"" + key_ + "\"");
      field_.reset();
    } else {
      given_.set(*field_);
    }
    return true;
  }

  bool string(string_t& value) override {
    if (Member() && !Text(std::move(value))) WrongType();
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (Member() && !Text(std::to_string(value))) WrongType();
    return true;
  }
  // "Year": 2026 means the text 2026, as it is written. The library hands an integer over
  // by its value alone, and a negative one only here; its written form is the value's,
  // since JSON has no leading zeros and no plus, except for -0, which arrives as 0.
  bool number_integer(number_integer_t value) override {
    if (Member() && !Text(value == 0 ? "-0" : std::to_string(value))) WrongType();
    return true;
  }
  // A number with a fraction or an exponent, or an integer too large for 64 bits, comes
  // with its text.
  bool number_float(number_float_t, const string_t& text) override {
    if (Member() && !Text(text)) WrongType();
    return true;
  }
  bool boolean(bool value) override {
    if (Member()) {
      if (field_ == kVariantOn) {
        fields_.VariantOn = value;
      } else {
        WrongType();
      }
    }
    return true;
  }
  bool null() override {
    if (Member()) WrongType();
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ != 0 && Member()) WrongType();
    ++depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (Member()) WrongType();
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }

 private:
  // At a value: whether it is a member's of the object (one that names a field, given once).
  // The whole input's value must be the object itself.
  bool Member() {
    if (depth_ == 0) Refuse("the fields must be one JSON object");
    return depth_ == 1 && field_;
  }

  // The member's value as its text field; false when the member is VariantOn.
  bool Text(std::string text) {
    if (*field_ == kVariantOn) return false;
    fields_.*(kTextFields[*field_].second) = std::move(text);
    return true;
  }

  void WrongType() {
    Refuse(field_ == kVariantOn ? "\"VariantOn\" must be true or false"
                                : "\"" + key_ + "\" must be a string or a number");
  }

  void Refuse(std::string problem) {
    if (!problem_) problem_ = std::move(problem);
  }

  TTitlePageFields fields_;
  std::optional<std::string> problem_;
  int depth_ = 0;
  std::string key_;                                // the object's member being read
  std::optional<std::size_t> field_;               // the field it fills, when it fills one
  std::bitset<std::size(kTextFields) + 1> given_;  // the fields given so far
};

// Where each element of the array that is the whole text starts and ends. An element starts
// at the first byte after the previous one's end (or the '[') that is neither white space
// nor the comma between them; it ends after the last byte the library read for it, or, for
// a number, which the library reads a byte past, after its last digit.
class ElementFinder final : public EventReader {
 public:
  explicit ElementFinder(std::string_view text)
      : EventReader(text.size()), text_(text), lastRead_(text.data()) {}

  Failure Read(const Where& where) {
    Json::sax_parse(NotedBytes(text_.data(), &lastRead_),
                    NotedBytes(text_.data() + text_.size(), &lastRead_), this);
    if (Failure broken = Broken(where)) return broken;
    if (!array_) return Malformed(where, 0);
    return {};
  }

  const std::vector<std::pair<std::size_t, std::size_t>>& Elements() const { return elements_; }

  bool string(string_t&) override {
    if (depth_ == 1) Add(Start(), AfterLastRead());
    return true;
  }
  bool boolean(bool value) override { return Word(value ? 4 : 5); }  // true, false
  bool null() override { return Word(4); }
  bool number_unsigned(number_unsigned_t) override { return Number(); }
  bool number_integer(number_integer_t) override { return Number(); }
  bool number_float(number_float_t, const string_t&) override { return Number(); }
  bool key(string_t&) override { return true; }

  bool start_object(std::size_t) override { return Open(); }
  bool start_array(std::size_t) override {
    if (depth_ == 0) {
      array_ = true;
      end_ = AfterLastRead();
    }
    return Open();
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

 private:
  std::size_t AfterLastRead() const {
    return static_cast<std::size_t>(lastRead_ - text_.data()) + 1;
  }

  // Where the element being read starts: after the previous one, past white space and the
  // comma between them.
  std::size_t Start() const {
    std::size_t start = end_;
    while (start < text_.size() && (IsSpace(text_[start]) || text_[start] == ',')) ++start;
    return start;
  }

  void Add(std::size_t start, std::size_t end) {
    elements_.emplace_back(start, end);
    end_ = end;
  }
  bool Word(std::size_t length) {
    if (depth_ == 1) Add(Start(), Start() + length);
    return true;
  }
  bool Number() {
    if (depth_ == 1) {
      const std::size_t start = Start();
      Add(start, std::min(text_.find_first_not_of("+-.0123456789Ee", start), text_.size()));
    }
    return true;
  }
  bool Open() {
    if (depth_ == 1) elements_.emplace_back(Start(), 0);
    ++depth_;
    return true;
  }
  bool Close() {
    if (--depth_ == 1) end_ = elements_.back().second = AfterLastRead();
    return true;
  }

  std::string_view text_;
  const char* lastRead_;
  bool array_ = false;
  int depth_ = 0;
  std::size_t end_ = 0;  // where the last element read so far ends
  std::vector<std::pair<std::size_t, std::size_t>> elements_;
};

}  // namespace

Failure ReadFields(std::string_view text, const Where& where, TTitlePageFields& fields) {
  return FieldsReader(text.size()).Read(text, where, fields);
}

InputShape ShapeOf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  const std::size_t lineEnd = text.find('\n', start);
  if (lineEnd != std::string_view::npos) {
    const std::string_view rest = text.substr(lineEnd);
    const bool more = std::any_of(rest.begin(), rest.end(), [](char c) { return !IsSpace(c); });
    // Otherwise the first line is not a value of its own: one value over several lines.
    if (more && Json::accept(text.substr(start, lineEnd - start))) return InputShape::Lines;
  }
  return start < text.size() && text[start] == '[' ? InputShape::Array : InputShape::Object;
}

Failure ForEachElement(std::string_view text, const Where& where,
                       const std::function<void(std::size_t, std::string_view)>& record) {
  // The whole array is read before the first record is handed over: a broken one gives none.
  ElementFinder finder(text);
  if (Failure broken = finder.Read(where)) return broken;
  for (const auto& [start, end] : finder.Elements()) {
    record(start, text.substr(start, end - start));
  }
  return {};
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
