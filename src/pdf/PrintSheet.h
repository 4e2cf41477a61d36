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

inline constexpr std::string_view kPrintSheet =
    // The first sheet's top margin is the body's own; a sheet that the page runs on to
    // gets the same half centimetre at its top, and every sheet keeps it at its foot.
    "@page{size:A4;margin:0.5cm 0}@page:first{margin-top:0}"
    "nobr{white-space:normal}"
    // A little room between the frame's side lines and the text, taken from the cell's
    // inside, so that no wrapped word touches a line and the lines stay where they are.
    "body>table>tbody>tr>td{overflow-wrap:anywhere;box-sizing:border-box;"
    "padding-left:4pt;padding-right:4pt}"
    // The role block still begins at 60% of the frame's inside, as designed: 60% of the
    // 8pt now taken, less the 4pt on its left.
    "body>table>tbody>tr>td p.roles{margin-left:calc(60% + 0.8pt)}"
    // 306.75pt: three heading lines of 32pt and their gaps, six spacer lines and the work
    // name's own margin, as the browser lays them out. 735.25pt: where the city stands
    // on a typical page (variant and note given), below the content's top.
    "body>table>tbody>tr>td::before{content:\"\";float:left;height:306.75pt}"
    "body>table>tbody>tr>td>p:first-child{float:right;margin:0;height:735.25pt}"
    // The spacers are the bare "<p>&nbsp;" paragraphs: no class and nothing inside but
    // text. Those above the work's name, and those below the role block.
    "body>table>tbody>tr>td>p:not([class]):not(:has(*)):has(~h1),"
    "body>table>tbody>tr>td>div~p:not([class]):not(:has(*)){display:none}"
    // Its own formatting context, so that an empty name is not collapsed through and
    // what follows it still clears the float.
    "body>table>tbody>tr>td>h1{clear:left;display:flow-root}"
    "body>table>tbody>tr>td>div~p.mesto{clear:right}";

// A copy of the document with the print sheet as the first rule of its first style
// element; a document without one gets a style element of its own at the start of its
// head, or at the very start when it has no head either. Nothing else changes.
std::string WithPrintSheet(std::string_view document);

// The page as it is printed to PDF: WithPrintSheet's copy, its language Russian (a lang
// attribute on its first html element), and, when `title` (UTF-8, the work's name as
// typed) is not empty, that text as the first title element's text, escaped, so that the
// PDF's title says what it is. The HTML document and its copies keep their own title.
std::string ForPrint(std::string_view document, std::string_view title);
