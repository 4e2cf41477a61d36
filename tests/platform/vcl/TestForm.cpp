/*
 * Builds the test window from a design table and records what its event handlers see. The table
 * ties controls and form events to handlers, and the constructor creates the components from it.
 * Most handlers note their state first and then run a hook the test may have set, so a throw from
 * the hook leaves that record readable.
 */
#include "TestForm.h"

namespace {

void Run(const std::function<void()>& fail) {
  // An unset hook is skipped; calling an empty std::function would throw std::bad_function_call.
  if (fail) fail();
}

}  // namespace

// clang-format off
const TFormDesign<TTestForm> TestFormDesign = {
  {"Test window", 10, 20, 300, 200},
  {
    {COMPONENT(TTestForm, Label1),      8,  8,   40, 13, "Name",   {},                       true,  -1, nullptr},
    {COMPONENT(TTestForm, Edit1),       60, 8,   200, 21, "",      {},                       true,  0,  nullptr},
    {COMPONENT(TTestForm, ComboBox1),   8,  40,  97, 21, "",       {"One", "Two", "Three"},  true,  1,  &TTestForm::ComboBox1Change},
    {COMPONENT(TTestForm, CheckBox1),   8,  72,  17, 17, "CheckBox1", {},                    true,  2,  &TTestForm::CheckBox1Click},
    {COMPONENT(TTestForm, Button1),     8,  100, 80, 25, "Go",     {},                       true,  3,  &TTestForm::Button1Click},
    {COMPONENT(TTestForm, Button2),     100, 100, 80, 25, "Off",   {},                       false, 4,  nullptr},
    {COMPONENT(TTestForm, SaveDialog1), 0,  0,   0,  0,  "",       {},                       true,  -1, nullptr, ".txt", {"Text|*.txt", "All|*.*"}, 2},
  },
  &TTestForm::FormCreate,
  &TTestForm::FormCloseQuery,
};
// clang-format on

TTestForm::TTestForm(TApplication& Owner) : TForm(Owner, TestFormDesign) {
  CreateComponents(*this, TestFormDesign);
}

void TTestForm::FormCreate(TObject*) {
  Edit1->SetText("made");
  // A throw here leaves Edit1 at "made"; "created" shows that the handler ran to its end.
  Run(FailInCreate);
  Edit1->SetText("created");
}

void TTestForm::FormCloseQuery(TObject*, bool& CanClose) {
  CanCloseOnArrival = CanClose;
  Run(FailInClose);
  // Only ever clears the flag: a CanClose that arrives false stays false. A throwing hook skips
  // this line.
  if (RefuseClose) CanClose = false;
}

void TTestForm::ComboBox1Change(TObject*) {
  // Counted before the hook, so a failing call counts too.
  ++Changes;
  Run(FailInChange);
}

void TTestForm::CheckBox1Click(TObject*) {
  ++Clicks;
  CheckedInClick = CheckBox1->Checked();
  Run(FailInClick);
}

void TTestForm::Button1Click(TObject*) { Run(FailInButton); }
