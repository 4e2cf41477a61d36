#pragma once
// What zorbal-render writes a page as, and which of them an output name asks for.

#include <optional>
#include <string_view>

namespace render {

enum class OutputType { Html, Pdf, Docx };

// The type that the extension of `pattern` asks for: the -o argument as written, before
// any placeholder is filled, so that a value with a full stop in it (a work's name, a
// performer's initials) never changes the type. The extension is what follows the last
// '.' of the last part of the path ('/' or '\' before it), in any case: ".html" or
// ".htm", ".pdf", ".docx". A last part with no '.' asks for HTML, as a name without an
// extension always gave. None: an extension it does not write (".odt", ".{Year}", "").
std::optional<OutputType> TypeOfName(std::string_view pattern);

// The extensions it writes, for a message.
inline constexpr std::string_view kWrittenExtensions = ".html or .htm, .pdf and .docx";

}  // namespace render
