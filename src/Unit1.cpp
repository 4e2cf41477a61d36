// The main window. Its handlers only read and set controls and call the commands;
// every failure leaves them as an exception, for the application's handler to show.

#include "Unit1.h"

#include <array>
#include <string>
#include <vector>

#include "docx/DocxWriter.h"
#include "pdf/FindBrowser.h"
#include "pdf/PdfError.h"
#include "pdf/PdfMessages.h"
#include "pdf/PdfWriter.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Platform.h"
#include "printsetup/PrintPdfName.h"
#include "printsetup/PrintSetup.h"
#include "titlepage/Roles.h"
#include "titlepage/TitlePage.h"

TForm1* Form1 = nullptr;

namespace {

constexpr bool Yes = true;
constexpr bool No = false;
constexpr int NoTab = -1;

// The save dialog's file types, in the order of its filter.
constexpr int HtmlFileType = 1;
constexpr int PdfFileType = 2;
constexpr int DocxFileType = 3;

// The user asked for the PDF: by its file type, or by a name that ends in ".pdf". A name
// that ends in ".docx" asks for the Word document whatever the type.
bool PdfChosen(const TSaveDialog& dialog) {
  if (IsDocxName(dialog.FileName)) return false;
  return dialog.FilterIndex == PdfFileType || IsPdfName(dialog.FileName);
}

// The user asked for the Word document: by its file type, or by a name that ends in
// ".docx". A name that ends in ".pdf" asks for the PDF whatever the type.
bool DocxChosen(const TSaveDialog& dialog) {
  if (IsPdfName(dialog.FileName)) return false;
  return dialog.FilterIndex == DocxFileType || IsDocxName(dialog.FileName);
}

// The wait cursor for as long as the object lives.
class WaitCursor {
 public:
  explicit WaitCursor(BusyStep& system) : system_(system) { system_.SetWaitCursor(true); }
  ~WaitCursor() { system_.SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  BusyStep& system_;
};

// The window handles its painting and the cancel while a PDF is made, nothing else.
class BusyWindow {
 public:
  BusyWindow(BusyStep& system, const std::string& text) : system_(system) {
    system_.BeginBusy(text);
  }
  ~BusyWindow() { system_.EndBusy(); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

  bool Cancelled() const { return system_.BusyPump(); }

 private:
  BusyStep& system_;
};

// The PDF of the file `source` into `target`, the window painting and ready to cancel it
// meanwhile. False when the user cancelled: the target is as it was, and there is
// nothing to tell. The browser is looked for here, so that a machine without one is told
// what the command needs it for (`noBrowser`: the save's words or the print's). The
// PDF's title is the work's name (`title`).
bool MakePdf(BusyStep& system, const std::string& source, const std::string& target,
             const std::string& title, std::string (*noBrowser)()) {
  const WaitCursor waiting(system);
  PdfOptions options;
  options.title = title;
  options.browser = FindBrowser(SystemBrowserPlaces());
  if (!options.browser) throw EPdfError(noBrowser());
  const BusyWindow busy(system, "Создаётся PDF…");
  options.cancelled = [&busy] { return busy.Cancelled(); };
  try {
    WritePdfOfFile(source, target, options);
  } catch (const EPdfCancelled&) {
    return false;
  }
  return true;
}

// A combo box's items: one of the page's role lists.
std::vector<std::string> ListOf(const std::array<const char*, 2>& roles) {
  return {roles.begin(), roles.end()};
}

}  // namespace

// clang-format off
const TFormDesign<TForm1> Form1Design = {
  {"Zorbal v. 1.3", 192, 117, 565, 399},
  {
 // Component (name and member)      Left  Top   Width Height Caption                   Items                         Enabled Tab     Event
    {COMPONENT(TForm1, Label1),       8,    16,   54,   13,  "Заголовок",               {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit10),       120,  16,   433,  21,  "",                        {},                           Yes,  0,      nullptr},
    {COMPONENT(TForm1, Label2),       8,    48,   22,   13,  "ВУЗ",                     {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit9),        120,  48,   433,  21,  "",                        {},                           Yes,  1,      nullptr},
    {COMPONENT(TForm1, Label3),       8,    80,   84,   13,  "Отдел (кафедра)",         {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit8),        120,  80,   433,  21,  "",                        {},                           Yes,  2,      nullptr},
    {COMPONENT(TForm1, Label4),       8,    112,  50,   13,  "Название",                {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit7),        120,  112,  433,  21,  "",                        {},                           Yes,  3,      nullptr},
    {COMPONENT(TForm1, Label5),       8,    144,  63,   13,  "Примечание",              {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit6),        120,  144,  433,  21,  "",                        {},                           Yes,  4,      nullptr},
    {COMPONENT(TForm1, ComboBox7),    8,    176,  97,   21,  "",                        ListOf(kPerformerRoles),      Yes,  5,      &TForm1::ComboBox7Change},
    {COMPONENT(TForm1, Edit1),        120,  176,  433,  21,  "",                        {},                           Yes,  6,      nullptr},
    {COMPONENT(TForm1, ComboBox8),    8,    208,  97,   21,  "",                        ListOf(kGroupRoles),          Yes,  7,      nullptr},
    {COMPONENT(TForm1, Edit2),        120,  208,  433,  21,  "",                        {},                           Yes,  8,      nullptr},
    {COMPONENT(TForm1, ComboBox10),   8,    240,  97,   21,  "",                        ListOf(kCheckerRoles),        Yes,  9,      &TForm1::ComboBox10Change},
    {COMPONENT(TForm1, Edit3),        120,  240,  433,  21,  "",                        {},                           Yes,  10,     nullptr},
    {COMPONENT(TForm1, Label6),       8,    272,  30,   13,  "Город",                   {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit4),        120,  272,  433,  21,  "",                        {},                           Yes,  11,     nullptr},
    {COMPONENT(TForm1, Label7),       8,    304,  18,   13,  "Год",                     {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit5),        120,  304,  433,  21,  "",                        {},                           Yes,  12,     nullptr},
    {COMPONENT(TForm1, CheckBox1),    8,    336,  17,   17,  "CheckBox1",               {},                           Yes,  13,     &TForm1::CheckBox1Click},
    {COMPONENT(TForm1, Label8),       40,   336,  42,   13,  "Вариант",                 {},                           Yes,  NoTab,  nullptr},
    {COMPONENT(TForm1, Edit11),       120,  336,  433,  21,  "",                        {},                           No,   14,     nullptr},
    {COMPONENT(TForm1, Button3),      8,    368,  177,  25,  "Создать",                 {},                           Yes,  15,     &TForm1::Button3Click},
    {COMPONENT(TForm1, Button4),      192,  368,  177,  25,  "Сохранить в HTML",        {},                           No,   16,     &TForm1::Button4Click},
    {COMPONENT(TForm1, Button5),      376,  368,  177,  25,  "Подготовить для печати",  {},                           No,   17,     &TForm1::Button5Click},
    // Not in the window: the default extension, the filter's "description|pattern" entries, entry 1 chosen.
    {COMPONENT(TForm1, SaveDialog1),  0,    0,    0,    0,   "",                        {},                           Yes,  NoTab,  nullptr,  ".html",  {"HTML документ|*.html", "PDF документ (A4, для печати)|*.pdf", "Документ Word|*.docx"},  1},
  },
  &TForm1::FormCreate,
  &TForm1::FormCloseQuery,
};
// clang-format on

TForm1::TForm1(TApplication& Owner, RegistryApi& registry)
    : TForm(Owner, Form1Design), Registry(registry) {
  CreateComponents(*this, Form1Design);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

// The Create command: the fields as they stand now, into the working file, then shown.
// A failure anywhere before the close leaves the buttons and the browser alone.
void TForm1::Button3Click(TObject* /*Sender*/) {
  TTitlePageFields fields;
  fields.Heading = Edit10->Text();
  fields.Institution = Edit9->Text();
  fields.Department = Edit8->Text();
  fields.WorkName = Edit7->Text();
  fields.Note = Edit6->Text();
  fields.VariantOn = CheckBox1->Checked();
  if (fields.VariantOn) {
    fields.Variant = Edit11->Text();
  } else {
    Edit11->SetEnabled(false);
  }
  fields.PerformerRole = ComboBox7->Text();
  fields.CheckerRole = ComboBox10->Text();
  fields.GroupRole = ComboBox8->Text();
  fields.Group = Edit2->Text();
  fields.Performer = Edit1->Text();
  fields.Checker = Edit3->Text();
  fields.City = Edit4->Text();
  fields.Year = Edit5->Text();

  TextFile work;
  work.Rewrite(WorkFileName);
  WriteTitlePage(fields, work);
  work.CloseFile();
  // What the working file now holds, for the Word document of the next Save.
  LastCreated = fields;

  Button4->SetEnabled(true);
  Button5->SetEnabled(true);
  System().ShellOpen(WorkFileName);
}

void TForm1::ComboBox7Change(TObject* /*Sender*/) {}

void TForm1::ComboBox10Change(TObject* /*Sender*/) {}

void TForm1::CheckBox1Click(TObject* /*Sender*/) { Edit11->SetEnabled(CheckBox1->Checked()); }

// --- The settings, Save and print set-up steps ---------------------------------------

SettingsControls TForm1::StoredControls() {
  return {*Edit1, *Edit2,  *Edit3,  *Edit4,     *Edit5,     *Edit6,      *Edit7,    *Edit8,
          *Edit9, *Edit10, *Edit11, *ComboBox7, *ComboBox8, *ComboBox10, *CheckBox1};
}

// The load step: the values of the last run into the lists and edit boxes.
void TForm1::FormCreate(TObject* /*Sender*/) { Settings.Load(Registry, StoredControls()); }

// The store step; a failure keeps the window open. A key that refuses the very same
// write twice in a row will not take it a third time either: the user sees why once
// more, and the program may then end instead of being held open for good. A store that
// worked ends the window, after any notice it has about the file.
void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) {
  try {
    Settings.Store(Registry, StoredControls());
  } catch (const ERegistryException& failure) {
    if (!Settings.WindowMayClose()) throw;
    Application->ShowException(failure);
  }
}

// The Save command: the working file as it is on disk, copied line by line to the file
// the user picks. Both files are released on every path, so a failed save never keeps
// the working file from the next Create. The PDF file type prints the working file to
// one A4 page instead; the browser's run is short, and the window waits for it, painting
// and ready to cancel it. The Word file type writes the page of the fields the last
// Create wrote into the working file.
void TForm1::Button4Click(TObject* /*Sender*/) {
  SaveDialog1->FileName = Edit7->Text();
  // Every run opens on the HTML type, as designed, whatever the run before chose.
  SaveDialog1->FilterIndex = HtmlFileType;
  if (!SaveDialog1->Execute()) return;
  if (PdfChosen(*SaveDialog1)) {
    MakePdf(System(), WorkFileName, SaveDialog1->FileName, LastCreated.WorkName,
            pdf_messages::NoBrowser);
    return;
  }
  if (DocxChosen(*SaveDialog1)) {
    WriteDocx({LastCreated}, SaveDialog1->FileName, WorkFileName);
    return;
  }

  // The working file first: when it cannot be read, the chosen path is not touched.
  TextFile Source;
  Source.Reset(WorkFileName);
  TextFile Target;
  Target.Rewrite(SaveDialog1->FileName);
  // Line by line: each line is read and written back with CR LF, a buffer at a time;
  // a line longer than the buffers is never held whole.
  while (!Source.Eof()) Source.CopyLn(Target);
  Target.CloseFile();
  Source.CloseFile();
}

// The Print set-up command: the browser's page-setup values as they always were, then,
// since no current browser reads them, the print-ready PDF of the working file beside it,
// shown by the system's viewer. A failure of either shows its message and ends the
// command; a PDF that could not be made leaves an earlier one as it was.
void TForm1::Button5Click(TObject* /*Sender*/) {
  WritePrintSetup(Registry);
  const std::string printed = PrintPdfName(WorkFileName);
  if (MakePdf(System(), WorkFileName, printed, LastCreated.WorkName,
              pdf_messages::NoBrowserToPrint))
    System().ShellOpen(printed);
}
