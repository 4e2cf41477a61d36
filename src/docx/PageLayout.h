#pragma once
// The title page as Word paragraphs, placed where the browser places the HTML page's
// lines: the same paragraphs and spacers in the same order, each line at the height the
// browser gives it on the printed sheet.

#include <string>
#include <vector>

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

// The sheet and its margins, in twips, as the browser prints the HTML page: an A4 sheet;
// the frame's 1 pt line with its outer edge 20 mm from the left, 5 mm from the top and
// the right, 10 mm from the bottom (282 mm tall), the text inside it, 0.5 cm below its
// top line. Word draws a page border outside the text area, so the margins are the
// frame's inside (20 mm = 1134, 5 mm = 283, 10 mm = 567, 1 pt = 20); the top one, 5 mm
// + 1 pt + 0.5 cm, less the room kTopSlack.
inline constexpr int kPageWidth = 11906;
inline constexpr int kPageHeight = 16838;
inline constexpr int kMarginLeft = 1134 + 20;
inline constexpr int kMarginRight = 283 + 20;
inline constexpr int kMarginBottom = 567 + 20;

// Room above the first line inside Word's text area, which starts this much above where
// the HTML page's table cell starts its content: the first paragraph's space before
// may have to be less than nothing, which Word has not (on a 32 pt line Word puts a
// 16 pt heading's text 4.4 pt lower than the browser does).
inline constexpr int kTopSlack = 100;
inline constexpr int kMarginTop = 567 + 20 - kTopSlack;
// The frame's top line, this many points above the text area (5 mm less kTopSlack).
inline constexpr int kBorderSpaceTop = 9;

// The page's paragraphs, top to bottom. A field that shows nothing on the HTML page
// (empty, or blanks only) has no paragraph here either, as the browser gives it no line.
std::vector<WordParagraph> LayOutTitlePage(const TTitlePageFields& fields);
