// Where each line of the PDF's page stands, worked out as the browser does it for this
// one document (quirks mode, as its doctype asks, with the print sheet), then turned
// into Word's terms.
//
// The browser: each paragraph is a block with margins above and below and a line height;
// the gap between two blocks that show something is the largest margin between them
// (theirs and those of every empty block in between: margins collapse through empty
// blocks); the first block's margin at the top of the table cell is ignored (a quirk).
// The print sheet hides the spacers above the work's name and below the role block and
// puts the work's name and the city at least at their places (kNameAnchor, kCityAnchor):
// an empty name keeps its place, an empty city gives it to the year.
// Word: a paragraph has a space before and an exact line height, no margins to collapse.
// So each paragraph's space before is what brings its text to the browser's place; the
// two places are the rows' least heights (PageLayout.h), so that text which wraps to more
// lines than one pushes them down in Word as it does in the browser.
//
// Word's line is never lower than the face's own single line (1.15 em for Times New
// Roman): an exact line below it cuts off the tops of capitals with marks (Ё, Й) in Word.
// Where the page's line is tighter (14 pt text on 14 pt lines), the space before makes up
// for it, so each paragraph's first line still stands where the browser puts it; only
// lines that follow one another with no gap at all (the three role lines, lines wrapped
// inside one paragraph) come out 2.1 pt further apart each. The role lines are raised by
// half of what their run grows, so the middle one stands where the browser has it and the
// others at most 2.1 pt from their places.

#include "docx/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

using Align = WordParagraph::Align;

// The face's ascent and descent per em (Times New Roman, and Liberation Serif, drawn for
// it where it is missing: 1825 and 443 of 2048 units).
constexpr double kAscent = 1825.0 / 2048;
constexpr double kDescent = 443.0 / 2048;
// Word's single line of the face, per em.
constexpr double kSingleLine = 1.15;

constexpr double kTwipsPerPoint = 20;
// The role block starts at its share of the cell's width, the frame's inside, from its
// left line.
constexpr double kRoleIndent = kRolePercent / 100.0 * kFrameInsideWidth - kSideSpace;
// The places the print sheet holds for the work's name and the city, in points below the
// top of the cell's content.
constexpr double kNameAnchor = kNameTop / kTwipsPerPoint;
constexpr double kCityAnchor = kCityTop / kTwipsPerPoint;

// One block of the page as the browser lays it out, in points.
struct Block {
  std::string text{};   // empty: the block shows nothing (a collapsed block)
  bool spacer = false;  // a "<p>&nbsp;": shows nothing but keeps its line
  double size = 14;     // font size
  double margin = 0;    // above and below
  double cssLine = 0;   // the browser's line height
  bool bold = false;
  bool italic = false;
  Align align = Align::Center;
  int indentLeft = 0;
  double anchor = 0;  // the least top the print sheet gives it, 0 for none
};

// The paragraph margins the browser's own style sheet gives: 1 em for p, 0.83 em for h2,
// 0.67 em for h1; the role paragraphs set theirs to 0.
constexpr double kParagraphMargin = 14;
constexpr double kDescriptionMargin = 13;
constexpr double kH2Margin = 0.83 * 16;
constexpr double kH1Margin = 0.67 * 22;
// The page's own line heights: 100 % of the font for paragraphs, 200 % for h2; h1 keeps
// the browser's "normal" line of the 22 pt face, its ascent, descent and line gap each
// rounded to whole pixels (26 + 6 + 1 px of 0.75 pt).
constexpr double kH1Line = 33 * 0.75;

// Whether the browser shows anything of a text: HTML white space alone shows nothing.
bool ShowsNothing(std::string_view text) {
  return text.find_first_not_of(" \t\n\f\r") == std::string_view::npos;
}

// Tabs and line ends show as blanks on the page; in Word they would be a tab stop or a
// character Word does not keep in a run.
std::string AsShown(std::string_view text) {
  std::string shown(text);
  std::replace_if(
      shown.begin(), shown.end(),
      [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\f'; }, ' ');
  return shown;
}

class Page {
 public:
  void Empty(double margin) { blocks_.push_back({.margin = margin}); }
  void Spacer() {
    blocks_.push_back(
        {.spacer = true, .margin = kParagraphMargin, .cssLine = 14, .align = Align::Left});
  }
  void Heading(const std::string& text) {
    Empty(kParagraphMargin);  // the "<p>" that "<h2>" closes at once
    Text(text, {.size = 16, .margin = kH2Margin, .cssLine = 32, .bold = true, .italic = true});
  }
  void Text(std::string_view text, Block block) {
    if (!ShowsNothing(text)) block.text = AsShown(text);
    blocks_.push_back(std::move(block));
  }
  const std::vector<Block>& Blocks() const { return blocks_; }

 private:
  std::vector<Block> blocks_;
};

Page BrowserPage(const TTitlePageFields& f) {
  Page page;
  page.Heading(f.Heading);
  page.Heading(f.Institution);
  page.Heading(f.Department);
  // The six spacers here are hidden in the PDF.
  page.Empty(kParagraphMargin);  // the "<p>" that "<h1>" closes
  page.Text(
      f.WorkName,
      {.size = 22, .margin = kH1Margin, .cssLine = kH1Line, .bold = true, .anchor = kNameAnchor});
  const Block description{.size = 13, .margin = kDescriptionMargin, .cssLine = 13};
  // The note's paragraph stands whether or not there is a note; an empty note adds a spacer.
  page.Text(f.Note, description);
  if (f.Note.empty()) page.Spacer();
  if (f.VariantOn) {
    page.Text("ВАРИАНТ\u00A0" + f.Variant, description);
  } else {
    page.Spacer();
  }
  page.Spacer();
  page.Spacer();
  const int indent = static_cast<int>(std::lround(kRoleIndent));
  const auto role = [&](const std::string& label, const std::string& name) {
    // The label and the name stand on two lines of the HTML; the browser shows the line
    // end between them as one blank, and nothing for a part that is empty.
    std::string text;
    for (const std::string* part : {&label, &name}) {
      if (ShowsNothing(*part)) continue;
      if (!text.empty()) text += ' ';
      text += *part;
    }
    page.Text(text, {.margin = 0, .cssLine = 14, .align = Align::Left, .indentLeft = indent});
  };
  role(f.PerformerRole, f.Performer);
  role(f.GroupRole, f.Group);
  role(f.CheckerRole, f.Checker);
  // The eight spacers here are hidden in the PDF.
  Block city{.margin = kParagraphMargin, .cssLine = 14, .bold = true}, year = city;
  // An empty city's paragraph collapses, and the year takes the place it holds.
  (ShowsNothing(f.City) ? year : city).anchor = kCityAnchor;
  page.Text(f.City, city);
  page.Text(f.Year, year);
  return page;
}

}  // namespace

WordPage LayOutTitlePage(const TTitlePageFields& fields) {
  WordPage out;
  out.opening.line = kOpeningLine;
  // Where the rows and so Word's text below the opening paragraph start, in points below
  // the top of the cell's content.
  constexpr double kTextStart = -kTopSlack / kTwipsPerPoint;
  std::vector<WordParagraph>* into = &out.toName;
  int* rowHeight = &out.nameRowHeight;
  // Where the browser's last line ends, and Word's, in points below the top of the cell's
  // content.
  double browserBottom = 0;
  double wordBottom = kTextStart;
  double pendingMargin = 0;  // the largest margin since the last block that showed
  bool first = true;
  const Page page = BrowserPage(fields);
  // The role lines that show, which follow one another without a gap.
  const auto gapless = [](const Block& block) { return block.margin == 0 && !block.text.empty(); };
  const auto roleLines = std::count_if(page.Blocks().begin(), page.Blocks().end(), gapless);
  bool roleRun = false;
  const auto twips = [](double points) {
    return static_cast<int>(std::lround(points * kTwipsPerPoint));
  };
  for (const Block& block : page.Blocks()) {
    const bool shows = !block.text.empty() || block.spacer;
    if (!shows && block.anchor == 0) {
      pendingMargin = std::max(pendingMargin, block.margin);
      continue;
    }
    const double gap = first ? 0 : std::max(pendingMargin, block.margin);
    double browserTop = browserBottom + gap;
    double wordLine = block.cssLine;
    // Where Word's line starts, less where the browser's does.
    double offset = 0;
    if (!block.spacer) {
      // The same baseline: the browser centres the face in its line; Word splits the
      // line in the face's proportion of ascent to descent.
      wordLine = std::max(block.cssLine,
                          std::round(block.size * kSingleLine * kTwipsPerPoint) / kTwipsPerPoint);
      const double face = (kAscent + kDescent) * block.size;
      const double browserBaseline = (block.cssLine - face) / 2 + kAscent * block.size;
      const double wordBaseline = wordLine * kAscent / (kAscent + kDescent);
      offset = browserBaseline - wordBaseline;
      if (gapless(block) && !roleRun) {
        offset -= static_cast<double>(roleLines - 1) * (wordLine - block.cssLine) / 2;
        roleRun = true;
      }
    }
    if (block.anchor != 0) {
      // The row ends: its last paragraph closes the gap to where this line stands when
      // the text above pushes it, and the row's least height is the line's own place.
      WordParagraph closing;
      closing.line = std::max(1, twips(browserTop + offset - wordBottom));
      into->push_back(closing);
      *rowHeight = twips(block.anchor + offset - kTextStart);
      wordBottom = std::max(kTextStart + *rowHeight / kTwipsPerPoint,
                            wordBottom + closing.line / kTwipsPerPoint);
      browserTop = std::max(block.anchor, browserTop);
      into = into == &out.toName ? &out.toCity : &out.fromCity;
      rowHeight = &out.cityRowHeight;
    }
    first = false;
    if (!shows) {
      // An empty line that has a place still takes it: what follows starts below it.
      browserBottom = browserTop;
      pendingMargin = block.margin;
      continue;
    }
    const int before = std::max(0, twips(browserTop + offset - wordBottom));

    WordParagraph paragraph;
    paragraph.text = block.text;
    paragraph.halfPoints = static_cast<int>(std::lround(block.size * 2));
    paragraph.bold = block.bold;
    paragraph.italic = block.italic;
    paragraph.align = block.align;
    paragraph.indentLeft = block.indentLeft;
    paragraph.spaceBefore = before;
    paragraph.line = twips(wordLine);
    into->push_back(paragraph);

    wordBottom += (before + paragraph.line) / kTwipsPerPoint;
    browserBottom = browserTop + block.cssLine;
    pendingMargin = block.margin;
  }
  // A table is followed by a paragraph in Word, even on a page without a city or year.
  if (out.fromCity.empty()) {
    WordParagraph closing;
    closing.line = twips(14);
    out.fromCity.push_back(closing);
  }
  return out;
}
