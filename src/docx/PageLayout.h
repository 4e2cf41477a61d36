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

// Room above the first line inside Word's text area, which starts this much above where
// the HTML page's table cell starts its content: the first paragraph's space before
// may have to be less than nothing, which Word has not (on a 32 pt line Word puts a
// 16 pt heading's text 4.4 pt lower than the browser does).
inline constexpr int kTopSlack = 100;

// The page's paragraphs, top to bottom. A field that shows nothing on the HTML page
// (empty, or blanks only) has no paragraph here either, as the browser gives it no line.
std::vector<WordParagraph> LayOutTitlePage(const TTitlePageFields& fields);
