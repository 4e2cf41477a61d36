// The document's parts: the smallest set that Word and LibreOffice open without asking to
// repair it (content types, the package's and the document's relationships, the body,
// its styles and settings, the core properties), zipped.

#include <cstdio>
#include <stdexcept>

#include "docx/DocxWriter.h"
#include "docx/PageLayout.h"
#include "docx/XmlText.h"
#include "docx/Zip.h"

namespace {

// Each XML part must start with this exactly once: the builders begin their string with it, the
// constant parts get it from WithDeclaration.
constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr const char* kWordNamespace =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// The sheet and the frame (PageLayout.h): a 1 pt black page border around the text area.
std::string Section() {
  const auto twips = [](int value) { return "\"" + std::to_string(value) + "\""; };
  return "<w:sectPr><w:pgSz w:w=" + twips(kPageWidth) + " w:h=" + twips(kPageHeight) +
         "/><w:pgMar w:top=" + twips(kMarginTop) + " w:right=" + twips(kMarginRight) +
         " w:bottom=" + twips(kMarginBottom) + " w:left=" + twips(kMarginLeft) +
         " w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>"
         "<w:pgBorders w:offsetFrom=\"text\">"
         "<w:top w:val=\"single\" w:sz=\"8\" w:space=" +
         twips(kBorderSpaceTop) +
         " w:color=\"000000\"/>"
         "<w:left w:val=\"single\" w:sz=\"8\" w:space=" +
         twips(kSideSpace / 20) +
         " w:color=\"000000\"/>"
         "<w:bottom w:val=\"single\" w:sz=\"8\" w:space=\"0\" w:color=\"000000\"/>"
         "<w:right w:val=\"single\" w:sz=\"8\" w:space=" +
         twips(kSideSpace / 20) +
         " w:color=\"000000\"/>"
         "</w:pgBorders></w:sectPr>";
}

// Appends one w:p. The schema fixes the order of the children, in pPr (page break, spacing,
// indent, alignment, the mark's look) as in rPr (bold, italic, size), so a new property has to go
// in at its own place, not at the end.
void AppendParagraph(std::string& out, const WordParagraph& p) {
  // Built once and written twice, for the paragraph mark and for the text, so the two can't
  // differ. The Cs twins carry the same look to complex scripts; sizes are in half-points, so 28
  // is 14 pt.
  std::string run;
  if (p.bold) run += "<w:b/><w:bCs/>";
  if (p.italic) run += "<w:i/><w:iCs/>";
  run += "<w:sz w:val=\"" + std::to_string(p.halfPoints) + "\"/><w:szCs w:val=\"" +
         std::to_string(p.halfPoints) + "\"/>";

  out += "<w:p><w:pPr>";
  if (p.pageBreakBefore) out += "<w:pageBreakBefore/>";
  // An exact line is in twips, so 20 gives 1 pt whatever the font size; it overrides the single
  // spacing set in the styles.
  out += "<w:spacing w:before=\"" + std::to_string(p.spaceBefore) + "\" w:after=\"0\" w:line=\"" +
         std::to_string(p.line) + "\" w:lineRule=\"exact\"/>";
  if (p.indentLeft != 0) out += "<w:ind w:left=\"" + std::to_string(p.indentLeft) + "\"/>";
  if (p.align == WordParagraph::Align::Center) out += "<w:jc w:val=\"center\"/>";
  // The paragraph mark's own look: what the student types into the paragraph gets it.
  out += "<w:rPr>" + run + "</w:rPr></w:pPr>";
  // Without a run the paragraph still takes its spacing and exact line, which is how a spacer
  // holds its height.
  if (!p.text.empty()) {
    // Unless space is preserved, blanks at the ends of the text may be lost.
    out += "<w:r><w:rPr>" + run + "</w:rPr><w:t xml:space=\"preserve\">";
    AppendXmlText(out, p.text);
    out += "</w:t></w:r>";
  }
  out += "</w:p>";
}

// A borderless table of one cell as wide as the text, its row at least `height` tall and
// free to run on to the next page; `cell` is the cell's content, ending with a paragraph.
std::string Table(int height, const std::string& cell) {
  // The same width, 11906 - 1154 - 303 = 10449 twips, goes to the table, its grid column and its
  // cell, and the fixed layout keeps Word from fitting it to the text. Zero cell margins let the
  // nested table have the outer one's full width and keep the text at the page's left edge.
  const std::string width = "w:w=\"" + std::to_string(kTextWidth) + "\"";
  return "<w:tbl><w:tblPr><w:tblW " + width +
         " w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblCellMar>"
         "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"0\" w:type=\"dxa\"/>"
         "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/>"
         "</w:tblCellMar></w:tblPr><w:tblGrid><w:gridCol " +
         width + "/></w:tblGrid><w:tr><w:trPr><w:trHeight w:val=\"" + std::to_string(height) +
         "\" w:hRule=\"atLeast\"/></w:trPr><w:tc><w:tcPr><w:tcW " + width +
         " w:type=\"dxa\"/></w:tcPr>" + cell + "</w:tc></w:tr></w:tbl>";
}

std::string Paragraphs(const std::vector<WordParagraph>& paragraphs) {
  std::string out;
  for (const WordParagraph& paragraph : paragraphs) AppendParagraph(out, paragraph);
  return out;
}

std::string DocumentPart(const std::vector<TTitlePageFields>& pages) {
  std::string out = kXmlDeclaration;
  out += "<w:document ";
  out += kWordNamespace;
  out += "><w:body>";
  bool firstPage = true;
  for (const TTitlePageFields& fields : pages) {
    WordPage page = LayOutTitlePage(fields);
    // Every page is laid out alone; each after the first begins on a page of its own.
    page.opening.pageBreakBefore = !firstPage;
    AppendParagraph(out, page.opening);
    // The inner table opens the cell, so both least heights count from the same top and aren't
    // added up: with 6000 and 14000, toCity starts at 6000 and fromCity at 14000, unless the text
    // above runs past those places. toCity's closing paragraph is the one a cell must have after a
    // nested table.
    out += Table(page.cityRowHeight,
                 Table(page.nameRowHeight, Paragraphs(page.toName)) + Paragraphs(page.toCity));
    out += Paragraphs(page.fromCity);
    firstPage = false;
  }
  // Stands last in the body, so its sheet, margins and frame hold for every page.
  out += Section();
  out += "</w:body></w:document>";
  return out;
}

// Times New Roman for every script, 14 pt, Russian for spelling and hyphenation; no
// spacing of its own, so that each paragraph's spacing is the one the page gives it.
std::string StylesPart() {
  // Paragraphs name no font or language, so both come from these defaults; sizes and spacing they
  // set themselves.
  std::string out = kXmlDeclaration;
  out += "<w:styles ";
  out += kWordNamespace;
  out +=
      "><w:docDefaults><w:rPrDefault><w:rPr>"
      "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
      "w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
      "<w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/>"
      "<w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/>"
      "</w:rPr></w:rPrDefault>"
      "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
      "</w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
      "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
      "</w:styles>";
  return out;
}

// The frame is page borders measured from the text, and the header and footer are empty
// and at the sheet's edges (distance 0): unless told otherwise, Word lets the borders
// surround them and moves the top and bottom lines out to the edges. LibreOffice ignores
// the two settings and draws the frame where Word then draws it too. The current Word's
// own mode, so that Word does not open the page in compatibility mode.
std::string SettingsPart() {
  std::string out = kXmlDeclaration;
  out += "<w:settings ";
  out += kWordNamespace;
  out +=
      "><w:bordersDoNotSurroundHeader/><w:bordersDoNotSurroundFooter/>"
      "<w:defaultTabStop w:val=\"708\"/><w:compat>"
      "<w:compatSetting w:name=\"compatibilityMode\" "
      "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/>"
      "</w:compat></w:settings>";
  return out;
}

// "2026-12-22T10:54:14Z": the time in UTC, to the second, as the core properties want it.
std::string W3cTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor, not a truncating cast, so that a time before 1970 still falls on the right day and the
  // clock part is never negative. For 10:54:14 that part is 39254 seconds.
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string CorePart(const std::string& title, std::chrono::system_clock::time_point written) {
  const std::string time = W3cTime(written);
  std::string out = kXmlDeclaration;
  out +=
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  out += "<dc:title>";
  AppendXmlText(out, title);
  out += "</dc:title>";
  out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + time + "</dcterms:created>";
  out += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + time + "</dcterms:modified>";
  out += "</cp:coreProperties>";
  return out;
}

// An Override's name is the part's zip name with a leading slash; a part without one counts as
// plain XML, so a new part needs its entry here as well as a relationship.
constexpr const char* kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

constexpr const char* kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// Targets here are relative to word/, where the document lies; the package's are relative to the
// archive's root. The body cites none of these ids: the Type tells what each part is.
constexpr const char* kDocumentRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/>"
    "</Relationships>";

std::string WithDeclaration(const char* part) { return std::string(kXmlDeclaration) + part; }

}  // namespace

std::string DocxBytes(const std::vector<TTitlePageFields>& pages,
                      std::chrono::system_clock::time_point written) {
  // Must come before front() below, which is undefined on an empty list.
  if (pages.empty()) throw std::invalid_argument("a Word document needs a page");
  ZipWriter zip;
  zip.Add("[Content_Types].xml", WithDeclaration(kContentTypes));
  zip.Add("_rels/.rels", WithDeclaration(kPackageRelationships));
  // A group's file takes its title from the first page alone. The time is the caller's, and is
  // both the created and the modified one.
  zip.Add("docProps/core.xml", CorePart(pages.front().WorkName, written));
  zip.Add("word/_rels/document.xml.rels", WithDeclaration(kDocumentRelationships));
  zip.Add("word/document.xml", DocumentPart(pages));
  zip.Add("word/styles.xml", StylesPart());
  zip.Add("word/settings.xml", SettingsPart());
  return zip.Finish();
}
