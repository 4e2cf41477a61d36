#pragma once
// The title page as Word paragraphs, placed where the browser places the PDF's lines:
// the same paragraphs in the same order, each line at the height the browser gives it
// on the printed sheet.
//
// The PDF's print sheet lets the spacers above the work's name and below the role block
// give their room to text that needs it: the work's name and the city stand where a
// typical page puts them, and lower only when the lines above push them. The Word page
// does the same with two borderless one-cell tables whose rows have a least height: the
// outer one reaches from the page's top to the city, the inner one, at the start of its
// cell, to the work's name. A row grows with its text as Word lays it out, so what
// follows a row starts at the lower of its place and the end of the text above it,
// whatever the lines wrap to.

#include <string>
#include <vector>

#include "titlepage/FramePlaces.h"
#include "titlepage/TitlePage.h"

// Lengths in twips (1/20 pt), Word's own unit.
struct WordParagraph {
  enum class Align { Left, Center };

  std::string text;  // UTF-8 as the page shows it; empty for a spacer
  int halfPoints = 28;
  bool bold = false;
  bool italic = false;
  Align align = Align::Left;
  int indentLeft = 0;
  int spaceBefore = 0;
  int line = 0;  // exact
  bool pageBreakBefore = false;
};

// One page, top to bottom: `opening`, then the outer table's row (at least
// `cityRowHeight` tall) holding the inner table's row (at least `nameRowHeight`, holding
// `toName`) and then `toCity`, then `fromCity` below the tables. Each of the three
// lists ends with a paragraph (a cell and a table's end need one): the rows' lists with
// an empty one whose line is the gap the browser leaves before the work's name or the
// city, so that a row that its text makes taller ends where the browser's line is then.
struct WordPage {
  WordParagraph opening;  // empty, kOpeningLine tall
  int nameRowHeight = 0;
  std::vector<WordParagraph> toName;  // the headings
  std::vector<WordParagraph> toCity;  // the work's name, its note, variant, spacers, roles
  int cityRowHeight = 0;
  std::vector<WordParagraph> fromCity;  // the city and the year
};

// The sheet and its margins, in twips, as the browser prints the HTML page: an A4 sheet;
// the frame's 1 pt line with its outer edge 20 mm from the left, 5 mm from the top and
// the right, 10 mm from the bottom (282 mm tall), the text inside it, 0.5 cm below its
// top line. Word draws a page border outside the text area, so the margins are the
// frame's inside (20 mm = 1134, 5 mm = 283, 10 mm = 567, 1 pt = 20); the top one, 5 mm
// + 1 pt + 0.5 cm, less the room kTopSlack and the opening paragraph's line.
// The text stands a little inside the frame's side lines, as in the PDF (kSideSpace): the
// side margins take that room, and the side lines stand that far out of the text.
inline constexpr int kPageWidth = 11906;
inline constexpr int kPageHeight = 16838;
inline constexpr int kFrameInsideWidth = kPageWidth - (1134 + 20) - (283 + 20);
inline constexpr int kMarginLeft = 1134 + 20 + kSideSpace;
inline constexpr int kMarginRight = 283 + 20 + kSideSpace;
inline constexpr int kMarginBottom = 567 + 20;
inline constexpr int kTextWidth = kPageWidth - kMarginLeft - kMarginRight;

// Room above the first line inside Word's text area, below the opening paragraph, which
// ends this much above where the HTML page's table cell starts its content: the first
// paragraph's space before may have to be less than nothing, which Word has not (on a
// 32 pt line Word puts a 16 pt heading's text 4.4 pt lower than the browser does).
inline constexpr int kTopSlack = 100;
// The opening paragraph's line, 1 pt. A page of a group starts with it too (its page
// break is this paragraph's), so every page is laid out alike whatever its first line,
// and the tables never have to start a page.
inline constexpr int kOpeningLine = 20;
inline constexpr int kMarginTop = 567 + 20 - kTopSlack - kOpeningLine;
// The frame's top line, this many points above the text area (5 mm less kTopSlack and
// the opening line).
inline constexpr int kBorderSpaceTop = 8;

// The page's paragraphs. A field that shows nothing on the HTML page (empty, or blanks
// only) has no paragraph here either, as the browser gives it no line.
WordPage LayOutTitlePage(const TTitlePageFields& fields);
