// Every part of the Word documents, as unzip unpacks them, validated by xmllint against
// the ECMA-376 transitional and OPC schemas: Word refuses, or asks to repair, a document
// whose parts break them, where LibreOffice reads it all the same. Native only (the
// machine's unzip and xmllint); the Windows build writes the same bytes (DocxTest).
//
// The schemas are kept with the tests (tests/docx/ooxml, or the folder the CMake cache
// variable ZORBAL_OOXML_SCHEMAS names). Where that folder is missing the test says so and is
// skipped, but not under CI=true, where it fails: CI always validates.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "docx/DocxWriter.h"
#include "platform/rtl/Process.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

namespace {

const fs::path kSchemas = ZORBAL_OOXML_SCHEMAS;

// The schema of a part, by its name in the package (the schemas' own README).
fs::path SchemaOf(const std::string& part) {
  if (part == "[Content_Types].xml") return kSchemas / "opc" / "opc-contentTypes.xsd";
  if (part.ends_with(".rels")) return kSchemas / "opc" / "opc-relationships.xsd";
  if (part == "docProps/core.xml") return kSchemas / "opc" / "opc-coreProperties.xsd";
  if (part.starts_with("word/") && part.ends_with(".xml"))
    return kSchemas / "transitional" / "wml.xsd";
  return {};
}

struct Ran {
  bool ok;  // it ended with 0
  std::string said;
};

Ran RunProgram(const std::vector<std::string>& argv, const fs::path& scratch) {
  ProcessOptions options;
  options.outputFile = (scratch / "said.txt").string();
  options.timeLimit = std::chrono::seconds(60);
  const ProcessResult result = RunProcess(argv, options);
  return {result.ending == ProcessResult::Ending::Exited && result.code == 0,
          ReadBytes(scratch / "said.txt")};
}

struct Document {
  std::string name;
  std::vector<TTitlePageFields> pages;
};

std::vector<Document> Documents() {
  TTitlePageFields longer = TypicalFields();
  longer.Institution =
      "Федеральное государственное автономное образовательное учреждение высшего образования "
      "«Московский государственный технический университет имени Н. Э. Баумана "
      "(национальный исследовательский университет)»";
  longer.WorkName =
      "Разработка программного комплекса для автоматизированного анализа и визуализации "
      "данных о движении общественного транспорта";
  longer.Performer =
      "студентки 3 курса, группа ИУ7-31Б: Ёлкина Анна Сергеевна и Жукова Дарья Петровна";

  TTitlePageFields beyond = TypicalFields();
  beyond.Institution = "Université Paris-Saclay — École normale supérieure";
  beyond.Note = "Σ ∫ ≈ € ✓ ½ 😀 中文";
  beyond.Performer = "Łukasz Żółć";
  // Markup and what XML cannot hold are text, or dropped, never a broken part.
  beyond.WorkName = "Анализ <b>данных</b> & \"кавычки\" \x01\t\r\n";

  TTitlePageFields empty;
  TTitlePageFields variantOff = TypicalFields();
  variantOff.VariantOn = false;

  return {{"one-page", {TypicalFields()}},
          {"long-values", {longer}},
          {"beyond-1251", {beyond}},
          {"empty", {empty}},
          {"group", {TypicalFields(), beyond, empty, longer, variantOff}}};
}

TEST(WordSchemas, EveryPartOfEveryDocumentValidates) {
  if (!fs::is_regular_file(kSchemas / "transitional" / "wml.xsd")) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") {
      FAIL() << "no ECMA-376 schemas at " << kSchemas
             << ": under CI the Word documents must be validated (ZORBAL_OOXML_SCHEMAS)";
    }
    GTEST_SKIP() << "no ECMA-376 schemas at " << kSchemas
                 << ": the Word documents' parts are not validated";
  }
  TempDir folder, scratch;
  const auto written = std::chrono::system_clock::now();
  // Each schema's parts, from every document: one xmllint run a schema.
  std::map<fs::path, std::vector<std::string>> partsOf;
  for (const Document& document : Documents()) {
    SCOPED_TRACE(document.name);
    const fs::path docx = folder.path() / (document.name + ".docx");
    WriteBytes(docx, DocxBytes(document.pages, written));
    const Ran tested = RunProgram({"unzip", "-t", docx.string()}, scratch.path());
    EXPECT_TRUE(tested.ok) << tested.said;
    const fs::path parts = folder.path() / document.name;
    const Ran unpacked =
        RunProgram({"unzip", "-q", docx.string(), "-d", parts.string()}, scratch.path());
    ASSERT_TRUE(unpacked.ok) << unpacked.said;
    std::size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(parts)) {
      if (!entry.is_regular_file()) continue;
      const std::string part = entry.path().lexically_relative(parts).generic_string();
      const fs::path schema = SchemaOf(part);
      EXPECT_FALSE(schema.empty()) << "a part no schema names: " << part;
      if (!schema.empty()) partsOf[schema].push_back(entry.path().string());
      ++found;
    }
    EXPECT_EQ(found, 7u) << "the seven parts of every document";
  }
  for (const auto& [schema, parts] : partsOf) {
    SCOPED_TRACE(schema.string());
    std::vector<std::string> argv = {"xmllint", "--noout", "--nonet", "--schema", schema.string()};
    argv.insert(argv.end(), parts.begin(), parts.end());
    const Ran validated = RunProgram(argv, scratch.path());
    // Each part is named once as it validates; a warning or an error is a failure too.
    std::string rest = validated.said, failed;
    for (const std::string& part : parts) {
      const std::string line = part + " validates\n";
      const std::size_t at = rest.find(line);
      if (at == std::string::npos) {
        failed += part + "\n";
      } else {
        rest.erase(at, line.size());
      }
    }
    EXPECT_TRUE(validated.ok && failed.empty() && rest.empty()) << "not valid:\n"
                                                                << failed << "xmllint said:\n"
                                                                << rest;
  }
}

}  // namespace

#endif
