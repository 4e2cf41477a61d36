#include "titlepage/TitlePage.h"

#include <string_view>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/StringTextOutput.h"

namespace {

// What one line of the document is.
enum class Kind {
  Fixed,    // the text as given
  Field,    // a field's value, alone on its line
  Note,     // the note, or the spacer when the note is empty
  Variant,  // the text followed by the variant, or the spacer when the switch is off
};

struct Line {
  Kind kind;
  std::string_view text;
  const std::string TTitlePageFields::*field = nullptr;
};

constexpr Line Fixed(std::string_view text) { return {Kind::Fixed, text}; }
constexpr Line Field(const std::string TTitlePageFields::*field) { return {Kind::Field, {}, field}; }

constexpr std::string_view kSpacer = "<p>&nbsp;";

using F = TTitlePageFields;

// The document, line by line (the comment is the line number). Written in
// UTF-8 like every text of the program and encoded as it goes out.
constexpr Line kDocument[] = {
    Fixed(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)"),  // 1
    Fixed("<HTML>"),
    Fixed("<HEAD>"),
    Fixed("<TITLE>Zorbal v. 1.3</TITLE>"),
    Fixed(R"(<META HTTP-EQUIV="CONTENT-TYPE" CONTENT="TEXT/HTML; CHARSET=WINDOWS-1251">)"),  // 5
    Fixed("<style>"),
    Fixed(""),
    Fixed("body"),
    Fixed("{margin-left: 0.78740in;"),
    Fixed("margin-top: 0.19685in;"),  // 10
    Fixed("margin-right: 0.19685in;"),
    Fixed("margin-bottom: 0.19685in}"),
    Fixed(""),
    Fixed("td"),
    Fixed("{height: 28.2cm;"),  // 15
    Fixed("width: 18.5cm;"),
    Fixed("padding: 0.5cm 0cm 0cm 0cm}"),
    Fixed(""),
    Fixed("table"),
    Fixed("{border: solid black;"),  // 20
    Fixed("border-width: 1pt}"),
    Fixed(""),
    Fixed("h2"),
    Fixed("{font-family: Times;"),
    Fixed("text-align: center;"),  // 25
    Fixed("font-size: 16pt;"),
    Fixed("line-height: 200%"),
    Fixed("}"),
    Fixed(""),
    Fixed("h1"),  // 30
    Fixed("{font-family: Times;"),
    Fixed("text-align: center;"),
    Fixed("font-size: 22pt"),
    Fixed("}"),
    Fixed(""),  // 35
    Fixed("p"),
    Fixed("{line-height: 100%;"),
    Fixed("font-size: 14pt}"),
    Fixed(""),
    Fixed("p.mesto"),  // 40
    Fixed("{font-family: Times;"),
    Fixed("text-align: center"),
    Fixed("}"),
    Fixed(""),
    Fixed("p.description"),  // 45
    Fixed("{font-family: Times;"),
    Fixed("text-align: center;"),
    Fixed("font-size: 13pt"),
    Fixed("}"),
    Fixed(""),  // 50
    Fixed("p.roles"),
    Fixed("{font-family: Times;"),
    Fixed("text-align: left;"),
    Fixed("margin: 0cm 0cm 0cm 60%"),
    Fixed("}"),  // 55
    Fixed(""),
    Fixed("</style>"),
    Fixed("</HEAD>"),
    Fixed("<BODY>"),
    Fixed("<table cellspacing=0 cellpadding=0>"),  // 60
    Fixed("<tr>"),
    Fixed("<td valign=top align=left>"),
    Fixed("<p><b><i><h2>"),
    Field(&F::Heading),
    Fixed("</h2></i></b>"),  // 65
    Fixed("<p><b><i><h2>"),
    Field(&F::Institution),
    Fixed("</h2></i></b>"),
    Fixed("<p><b><i><h2>"),
    Field(&F::Department),  // 70
    Fixed("</h2></i></b>"),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),  // 75
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed("<p><b><h1>"),
    Field(&F::WorkName),
    Fixed("</h1></b>"),  // 80
    Fixed("<p class=description>"),
    {Kind::Note, {}, &F::Note},
    {Kind::Variant, "<p class=description>ВАРИАНТ&nbsp;", &F::Variant},
    Fixed(kSpacer),
    Fixed(kSpacer),  // 85
    Fixed("<div align=right>"),
    Fixed("<p class=roles><nobr>"),
    Field(&F::PerformerRole),
    Field(&F::Performer),
    Fixed("</nobr><p class=roles>"),  // 90
    Field(&F::GroupRole),
    Field(&F::Group),
    Fixed("<p class=roles>"),
    Field(&F::CheckerRole),
    Field(&F::Checker),  // 95
    Fixed("</div>"),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),  // 100
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed(kSpacer),
    Fixed("<p class=mesto><b>"),  // 105
    Field(&F::City),
    Fixed("</b>"),
    Fixed("<p class=mesto><b>"),
    Field(&F::Year),
    Fixed("</b>"),  // 110
    Fixed("</td>"),
    Fixed("</tr>"),
    Fixed("</table>"),
    Fixed("</BODY>"),
    Fixed("</HTML>"),  // 115
};

static_assert(std::size(kDocument) == 115);

// The UTF-8 text of one line for these fields, as two pieces that follow each other:
// a field is never copied, since it may be megabytes long.
struct Pieces {
  std::string_view first, second;
};

Pieces TextOf(const Line& line, const TTitlePageFields& fields) {
  switch (line.kind) {
    case Kind::Fixed:
      return {line.text, {}};
    case Kind::Field:
      return {fields.*line.field, {}};
    case Kind::Note: {
      const std::string& note = fields.*line.field;
      return {note.empty() ? kSpacer : std::string_view(note), {}};
    }
    case Kind::Variant:
      return fields.VariantOn ? Pieces{line.text, fields.*line.field} : Pieces{kSpacer, {}};
  }
  return {};
}

}  // namespace

void WriteTitlePage(const TTitlePageFields& fields, TextOutput& out) {
  for (const Line& line : kDocument) {
    const Pieces text = TextOf(line, fields);
    // The first piece is whole characters (a fixed text, or a field alone), so the two
    // encode apart exactly as they would together.
    std::string bytes = Utf8ToCp1251Html(text.first);
    if (!text.second.empty()) bytes += Utf8ToCp1251Html(text.second);
    out.WriteLn(bytes);
  }
}

std::string TitlePageBytes(const TTitlePageFields& fields) {
  StringTextOutput document;
  WriteTitlePage(fields, document);
  return document.Take();
}
