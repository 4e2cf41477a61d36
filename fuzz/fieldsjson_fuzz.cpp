// zorbal-render's JSON reader on any bytes. It reads fields or says what is wrong (where
// the JSON breaks at an offset inside the text), and never faults. Fields
// it read come back the same when written out as JSON and read again; each one alone in a
// part of a name pattern names no folder. Splitting into records stays inside the text, in
// order, and each element of a well-formed array is one value of its own.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "render/FieldNames.h"
#include "render/FieldsJson.h"
#include "render/OutputPattern.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fieldsjson_fuzz: %s\n", what);
  __builtin_trap();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A value alone in a part of the path: the name it gives names no folder and no other place.
void CheckPart(const TTitlePageFields& fields, const render::OutputPattern& pattern) {
  const std::string name = pattern.NameFor(fields, 1);
  if (name.empty() || name.front() == '.' || name.back() == '.' || name.back() == ' ') {
    Fault("a name that Windows changes or that names a folder");
  }
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) Fault("a separator left");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Where a break is: always inside the text read, `limit` bytes long.
  const auto within = [](std::size_t limit) {
    return [limit](std::size_t offset) {
      if (offset > limit) Fault("a malformed offset past the end");
      return std::to_string(offset);
    };
  };
  TTitlePageFields fields;
  if (!render::ReadFields(text, within(size), fields)) {
    std::string again = "{";
    for (const auto& [key, member] : render::kTextFields) {
      again += Quoted(std::string(key)) + ":" + Quoted(fields.*member) + ",";
      render::OutputPattern pattern;
      if (render::OutputPattern::Read("{" + std::string(key) + "}", pattern)) {
        Fault("a field's own placeholder refused");
      }
      CheckPart(fields, pattern);
    }
    again += std::string("\"VariantOn\":") + (fields.VariantOn ? "true" : "false") + "}";
    TTitlePageFields reread;
    if (render::ReadFields(again, within(again.size()), reread)) Fault("its own JSON refused");
    for (const auto& [key, member] : render::kTextFields) {
      if (reread.*member != fields.*member) Fault("a field changed on the way round");
    }
    if (reread.VariantOn != fields.VariantOn) Fault("VariantOn changed on the way round");
  }

  (void)render::ShapeOf(text);
  std::size_t lastEnd = 0;
  const auto inside = [&](std::size_t offset, std::string_view record) {
    if (offset > size || record.size() > size - offset) Fault("a record outside the text");
    if (record.data() != text.data() + offset) Fault("a record not where it says");
    if (offset < lastEnd) Fault("records out of order or overlapping");
    lastEnd = offset + record.size();
  };
  // The array read whole, so each element is exactly one value, with no space around it.
  (void)render::ForEachElement(text, within(size), [&](std::size_t offset, std::string_view element) {
    inside(offset, element);
    if (element.empty() || IsSpace(element.front()) || IsSpace(element.back())) {
      Fault("an element with space around it");
    }
    // A break is told with where it is; bad fields without.
    bool broken = false;
    const auto noted = [&](std::size_t) {
      broken = true;
      return std::string();
    };
    TTitlePageFields elementFields;
    (void)render::ReadFields(element, noted, elementFields);
    if (broken) Fault("an element of a well-formed array that is not one value");
  });
  lastEnd = 0;
  render::ForEachLine(text, inside);
  return 0;
}
