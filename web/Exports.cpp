// What the page's script calls: the project's own writers, given the form's values as a
// plain object whose keys are the names of TTitlePageFields' members (VariantOn a
// boolean), each returning the bytes it wrote as a fresh Uint8Array.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <string>

#include "docx/DocxWriter.h"
#include "pdf/PrintSheet.h"
#include "render/FieldNames.h"
#include "titlepage/TitlePage.h"

namespace {

using emscripten::val;

// A missing key is the empty text, as an empty field is.
TTitlePageFields FieldsOf(const val& values) {
  TTitlePageFields fields;
  for (const auto& [name, member] : render::kTextFields) {
    const val value = values[std::string(name)];
    if (value.isString()) fields.*member = value.as<std::string>();
  }
  fields.VariantOn = values["VariantOn"].as<bool>();
  return fields;
}

// A copy that the script owns: the view into the module's memory is gone with `bytes`.
val BytesOf(const std::string& bytes) {
  return val::global("Uint8Array")
      .call<val>("from", val(emscripten::typed_memory_view(
                             bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()))));
}

// The page's bytes, exactly as the desktop's working file holds them.
val TitlePage(const val& values) { return BytesOf(TitlePageBytes(FieldsOf(values))); }

// The copy that is printed: the page with the print sheet of the desktop's PDF.
val PrintCopy(const val& values) { return BytesOf(WithPrintSheet(TitlePageBytes(FieldsOf(values)))); }

// The Word document, written at `writtenMs` (milliseconds since 1970, as Date.now()).
val WordDocument(const val& values, double writtenMs) {
  const std::chrono::system_clock::time_point written{
      std::chrono::milliseconds(static_cast<long long>(writtenMs))};
  return BytesOf(DocxBytes({FieldsOf(values)}, written));
}

}  // namespace

EMSCRIPTEN_BINDINGS(zorbal) {
  emscripten::function("titlePage", &TitlePage);
  emscripten::function("printCopy", &PrintCopy);
  emscripten::function("wordDocument", &WordDocument);
}
