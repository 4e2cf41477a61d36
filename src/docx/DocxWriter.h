#pragma once
// The title page as a Word document (.docx, WordprocessingML, transitional): one A4 page
// laid out as its PDF is, with the field values as editable text, exactly as typed;
// or a whole group's pages in one document, a page for each record.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "titlepage/TitlePage.h"

// Whether a file name asks for a Word document: it ends in ".docx", in any case.
bool IsDocxName(std::string_view name);

// The document's bytes: one page for each of `pages` (at least one), in order, each page
// exactly as that record's own document has it. Its core properties give the first
// page's work name as the title and `written` as the time of writing, the one thing in it
// that is not made of the fields.
std::string DocxBytes(const std::vector<TTitlePageFields>& pages,
                      std::chrono::system_clock::time_point written);

// Writes the document, written now, to `target`, replaced only by the whole file: on every
// failure an existing file there keeps its content. `keep` names a file it must never
// replace (the working file), refused as the HTML save refuses it, with a sharing
// violation. Failures: EInOutError.
void WriteDocx(const std::vector<TTitlePageFields>& pages, const std::string& target,
               const std::string& keep = {});
