// The main window. Its handlers only read and set controls and call the commands;
// every failure leaves them as an exception, for the application's handler to show.

#include "Unit1.h"

#include "platform/registry/TRegistry.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Platform.h"
#include "printsetup/PrintSetup.h"
#include "titlepage/TitlePage.h"

TForm1* Form1 = nullptr;

namespace {

constexpr ComponentKind Label = ComponentKind::Label;
constexpr ComponentKind Edit = ComponentKind::Edit;
constexpr ComponentKind ComboBox = ComponentKind::ComboBox;
constexpr ComponentKind CheckBox = ComponentKind::CheckBox;
constexpr ComponentKind Button = ComponentKind::Button;
constexpr ComponentKind SaveDialog = ComponentKind::SaveDialog;

constexpr bool Yes = true;
constexpr bool No = false;
constexpr int NoTab = -1;

}  // namespace

// clang-format off
const TFormDesign Form1Design = {
  "Zorbal v. 1.3", 192, 117, 565, 399,
  {
 // Name           Kind        Left Top  Width Height  Text or items                          Enabled Tab    Event                                    Default ext.
    {"Label1",     Label,      8,   16,  54,   13,     {"Заголовок"},                          Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit10",     Edit,       120, 16,  433,  21,     {},                                     Yes,   0,     nullptr,                                  nullptr},
    {"Label2",     Label,      8,   48,  22,   13,     {"ВУЗ"},                                Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit9",      Edit,       120, 48,  433,  21,     {},                                     Yes,   1,     nullptr,                                  nullptr},
    {"Label3",     Label,      8,   80,  84,   13,     {"Отдел (кафедра)"},                    Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit8",      Edit,       120, 80,  433,  21,     {},                                     Yes,   2,     nullptr,                                  nullptr},
    {"Label4",     Label,      8,   112, 50,   13,     {"Название"},                           Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit7",      Edit,       120, 112, 433,  21,     {},                                     Yes,   3,     nullptr,                                  nullptr},
    {"Label5",     Label,      8,   144, 63,   13,     {"Примечание"},                         Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit6",      Edit,       120, 144, 433,  21,     {},                                     Yes,   4,     nullptr,                                  nullptr},
    {"ComboBox7",  ComboBox,   8,   176, 97,   21,     {"Выполнил:", "Выполнила:"},            Yes,   5,     FormHandler(&TForm1::ComboBox7Change),    nullptr},
    {"Edit1",      Edit,       120, 176, 433,  21,     {},                                     Yes,   6,     nullptr,                                  nullptr},
    {"ComboBox8",  ComboBox,   8,   208, 97,   21,     {"Группа:", "Поток:"},                  Yes,   7,     nullptr,                                  nullptr},
    {"Edit2",      Edit,       120, 208, 433,  21,     {},                                     Yes,   8,     nullptr,                                  nullptr},
    {"ComboBox10", ComboBox,   8,   240, 97,   21,     {"Проверил:", "Проверила:"},            Yes,   9,     FormHandler(&TForm1::ComboBox10Change),   nullptr},
    {"Edit3",      Edit,       120, 240, 433,  21,     {},                                     Yes,   10,    nullptr,                                  nullptr},
    {"Label6",     Label,      8,   272, 30,   13,     {"Город"},                              Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit4",      Edit,       120, 272, 433,  21,     {},                                     Yes,   11,    nullptr,                                  nullptr},
    {"Label7",     Label,      8,   304, 18,   13,     {"Год"},                                Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit5",      Edit,       120, 304, 433,  21,     {},                                     Yes,   12,    nullptr,                                  nullptr},
    {"CheckBox1",  CheckBox,   8,   336, 17,   17,     {"CheckBox1"},                          Yes,   13,    FormHandler(&TForm1::CheckBox1Click),     nullptr},
    {"Label8",     Label,      40,  336, 42,   13,     {"Вариант"},                            Yes,   NoTab, nullptr,                                  nullptr},
    {"Edit11",     Edit,       120, 336, 433,  21,     {},                                     No,    14,    nullptr,                                  nullptr},
    {"Button3",    Button,     8,   368, 177,  25,     {"Создать"},                            Yes,   15,    FormHandler(&TForm1::Button3Click),       nullptr},
    {"Button4",    Button,     192, 368, 177,  25,     {"Сохранить в HTML"},                   No,    16,    FormHandler(&TForm1::Button4Click),       nullptr},
    {"Button5",    Button,     376, 368, 177,  25,     {"Подготовить для печати"},             No,    17,    FormHandler(&TForm1::Button5Click),       nullptr},
    // Not in the window: the filter is one "description|pattern" entry, chosen as entry 1.
    {"SaveDialog1", SaveDialog, 0,  0,   0,    0,      {"HTML документ|*.html"},               Yes,   NoTab, nullptr,                                  ".html", 1},
  },
  FormHandler(&TForm1::FormCreate),
  FormHandler(&TForm1::FormCloseQuery),
};
// clang-format on

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Design) {
  Bind(Label1, "Label1");
  Bind(Label2, "Label2");
  Bind(Label3, "Label3");
  Bind(Label4, "Label4");
  Bind(Label5, "Label5");
  Bind(ComboBox7, "ComboBox7");
  Bind(ComboBox8, "ComboBox8");
  Bind(ComboBox10, "ComboBox10");
  Bind(Edit1, "Edit1");
  Bind(Edit2, "Edit2");
  Bind(Edit3, "Edit3");
  Bind(Edit4, "Edit4");
  Bind(Label6, "Label6");
  Bind(Label7, "Label7");
  Bind(Edit5, "Edit5");
  Bind(Button3, "Button3");
  Bind(Button4, "Button4");
  Bind(Button5, "Button5");
  Bind(Edit6, "Edit6");
  Bind(Edit7, "Edit7");
  Bind(Edit8, "Edit8");
  Bind(Edit9, "Edit9");
  Bind(Edit10, "Edit10");
  Bind(SaveDialog1, "SaveDialog1");
  Bind(Edit11, "Edit11");
  Bind(Label8, "Label8");
  Bind(CheckBox1, "CheckBox1");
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

  Button4->SetEnabled(true);
  Button5->SetEnabled(true);
  Application->Services().ShellOpen(WorkFileName);
}

void TForm1::ComboBox7Change(TObject* /*Sender*/) {}

void TForm1::ComboBox10Change(TObject* /*Sender*/) {}

void TForm1::CheckBox1Click(TObject* /*Sender*/) { Edit11->SetEnabled(CheckBox1->Checked()); }

// --- The settings, Save and print set-up steps ---------------------------------------

// The load step: the values of the last run into the lists and edit boxes.
void TForm1::FormCreate(TObject* /*Sender*/) {
  Settings.Load(Application->Services().Registry(), SettingsControlsOf(*this));
}

// The store step; a failure keeps the window open. A key that refuses the very same
// write twice in a row will not take it a third time either: the user sees why once
// more, and the program may then end instead of being held open for good.
void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) {
  try {
    Settings.Store(Application->Services().Registry(), SettingsControlsOf(*this));
  } catch (const ERegistryException& failure) {
    if (!Settings.FailedAgainTheSameWay()) throw;
    Application->ShowException(failure);
  }
}

// The Save command: the working file as it is on disk, copied line by line to the file
// the user picks. Both files are released on every path, so a failed save never keeps
// the working file from the next Create.
void TForm1::Button4Click(TObject* /*Sender*/) {
  SaveDialog1->FileName = Edit7->Text();
  if (!SaveDialog1->Execute()) return;

  // The working file first: when it cannot be read, the chosen path is not touched.
  TextFile Source;
  Source.Reset(WorkFileName);
  TextFile Target;
  Target.Rewrite(SaveDialog1->FileName);
  // Line by line: each line is read and written back with CR LF, a buffer at a time.
  while (!Source.Eof()) Source.CopyLn(Target);
  Target.CloseFile();
  Source.CloseFile();
}

// The Print set-up command.
void TForm1::Button5Click(TObject* /*Sender*/) {
  WritePrintSetup(Application->Services().Registry());
}
