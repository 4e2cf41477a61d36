// zorbal-render's JSON reader on any bytes. It returns fields or throws MalformedJson
// (at an offset inside the text) or BadFields, and nothing else, and never faults. Fields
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
  try {
    const TTitlePageFields fields = render::ReadFields(text);
    std::string again = "{";
    for (const auto& [key, member] : render::kTextFields) {
      again += Quoted(std::string(key)) + ":" + Quoted(fields.*member) + ",";
      CheckPart(fields, render::OutputPattern("{" + std::string(key) + "}"));
    }
    again += std::string("\"VariantOn\":") + (fields.VariantOn ? "true" : "false") + "}";
    const TTitlePageFields reread = render::ReadFields(again);
    for (const auto& [key, member] : render::kTextFields) {
      if (reread.*member != fields.*member) Fault("a field changed on the way round");
    }
    if (reread.VariantOn != fields.VariantOn) Fault("VariantOn changed on the way round");
  } catch (const render::MalformedJson& e) {
    if (e.offset > size) Fault("a malformed offset past the end");
  } catch (const render::BadFields&) {
  }

  (void)render::ShapeOf(text);
  std::size_t lastEnd = 0;
  const auto inside = [&](std::size_t offset, std::string_view record) {
    if (offset > size || record.size() > size - offset) Fault("a record outside the text");
    if (record.data() != text.data() + offset) Fault("a record not where it says");
    if (offset < lastEnd) Fault("records out of order or overlapping");
    lastEnd = offset + record.size();
  };
  try {
    render::ForEachElement(text, [&](std::size_t offset, std::string_view element) {
      inside(offset, element);
      // The array read whole, so each element is exactly one value, with no space around it.
      if (element.empty() || IsSpace(element.front()) || IsSpace(element.back())) {
        Fault("an element with space around it");
      }
      try {
        (void)render::ReadFields(element);
      } catch (const render::MalformedJson&) {
        Fault("an element of a well-formed array that is not one value");
      } catch (const render::BadFields&) {
      }
    });
  } catch (const render::MalformedJson& e) {
    if (e.offset > size) Fault("a malformed offset past the end");
  }
  lastEnd = 0;
  render::ForEachLine(text, inside);
  return 0;
}
