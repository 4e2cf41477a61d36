// The type an output name asks for, on both platforms: its extension as written, before
// any value is filled in; a name without one is the HTML page, one it does not write none.

#include <gtest/gtest.h>

#include <optional>

#include "render/OutputType.h"

namespace {

using render::OutputType;

TEST(OutputType, IsTheExtensionOfTheNameAsWritten) {
  const struct {
    const char* pattern;
    std::optional<OutputType> type;
  } cases[] = {
      {"title.html", OutputType::Html},
      {"title.HTM", OutputType::Html},
      {"title.Pdf", OutputType::Pdf},
      {"группа.DOCX", OutputType::Docx},
      {"pages/{Group}-{Performer}.pdf", OutputType::Pdf},
      // A value's dots are not looked at: the pattern's own text decides.
      {"{WorkName}", OutputType::Html},
      {"pages/{Performer}", OutputType::Html},
      {"title", OutputType::Html},
      // A dot in a folder's name is no extension of the file's.
      {"v1.2/title", OutputType::Html},
      {"v1.2\\title", OutputType::Html},
      {"old.pdf/{#}.docx", OutputType::Docx},
      {"a.docx.html", OutputType::Html},
      // Extensions it does not write.
      {"x.odt", std::nullopt},
      {"x.doc", std::nullopt},
      {"x.pdf.bak", std::nullopt},
      {"title.", std::nullopt},
      {"{Performer}.{Year}", std::nullopt},
      // Whatever follows the last dot is an extension, blanks and all: the refusal says
      // which to write.
      {"Иванов И. И", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(render::TypeOfName(c.pattern), c.type);
  }
}

}  // namespace
