#pragma once
// The print style sheet, for the PDF's copy of the page only: the HTML and its saved
// copies stay as the browser window shows them. It makes the page one A4 sheet with no
// margins of the browser's own, so the document's body margins are the printed margins,
// and it keeps every word inside the frame with the frame where it was designed:
//
// - A line too long for the frame wraps inside it, the performer's no-break line and a
//   word longer than a line included. So the cell never widens, and the browser never
//   shrinks the whole page to fit a wide cell.
// - The spacer lines above the work's name and above the city give their room to text
//   that needs it. The work's name and the city stand at least where the flow of a
//   typical page puts them, and lower only when the lines above push them down: two
//   zero-width floats from the top of the cell hold those places (the cell's ::before
//   and its first paragraph, an empty one that the document opens before the heading),
//   and the work's name and the city clear them. A typical page comes out exactly as
//   before; long official names, two performers or a long rank of the checker still fit
//   on the sheet.
// - Text taller than the frame even then makes the frame longer, as in the browser
//   window: the page runs on to a second sheet, nothing cut and nothing shrunk, and the
//   viewer shows two pages.

#include <string>
#include <string_view>

// The sheet's text, made once from the frame's places (titlepage/FramePlaces.h).
const std::string& PrintSheetCss();

// A copy of the document with the print sheet as the first rule of its first style
// element; a document without one gets a style element of its own at the start of its
// head, or at the very start when it has no head either. Nothing else changes.
std::string WithPrintSheet(std::string_view document);

// The page as it is printed to PDF: WithPrintSheet's copy, its language Russian (a lang
// attribute on its first html element), and, when `title` (UTF-8, the work's name as
// typed) is not empty, that text as the first title element's text, escaped, so that the
// PDF's title says what it is. The HTML document and its copies keep their own title.
std::string ForPrint(std::string_view document, std::string_view title);
