#pragma once
// The title page: fifteen values in, the 115 lines of the HTML document out.

#include <string>

#include "platform/rtl/TextOutput.h"

// The values one title page is made from, each bound to one control of the
// main window. Texts are UTF-8; role fields hold the chosen item's text.
struct TTitlePageFields {
  std::string Heading;
  std::string Institution;
  std::string Department;
  std::string WorkName;
  std::string Note;
  std::string PerformerRole;
  std::string Performer;
  std::string GroupRole;
  std::string Group;
  std::string CheckerRole;
  std::string Checker;
  std::string City;
  std::string Year;
  bool VariantOn = false;
  std::string Variant;
};

// Writes the document's lines in Windows-1251 (a character that Windows-1251
// lacks as "&#N;", nothing else escaped), one WriteLn per line. A failing line
// ends the document: its exception leaves and no later line is written.
void WriteTitlePage(const TTitlePageFields& fields, TextOutput& out);

// The whole document's bytes, as the working file holds them, for a caller that sends them
// elsewhere than a file (a PDF's page, the web page, standard output checked whole).
std::string TitlePageBytes(const TTitlePageFields& fields);
