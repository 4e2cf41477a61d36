#pragma once
// A small window for the control rules: one of each kind, each event counted, and
// each handler able to fail on demand.

#include <exception>
#include <functional>
#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "support/HeadlessDriver.h"

class TTestForm : public TForm {
 public:
  explicit TTestForm(TApplication& Owner);

  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void ComboBox1Change(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Button1Click(TObject* Sender);

  // What the handlers saw and do. A set `fail` is called inside the handler, so it can
  // throw whatever a case needs.
  int Changes = 0;
  int Clicks = 0;
  bool CheckedInClick = false;
  bool CanCloseOnArrival = false;
  bool RefuseClose = false;
  std::function<void()> FailInCreate, FailInChange, FailInClick, FailInButton, FailInClose;
};

extern const TFormDesign<TTestForm> TestFormDesign;

// The test window made by an application over the headless platform and shown; its
// registry is empty, and no control of the layer reaches it.
struct TestWindow : testing_support::HeadlessDriver {
  TTestForm* form = nullptr;

  explicit TestWindow(const std::function<void(TTestForm&)>& beforeCreate = nullptr) {
    Start("Test title.", form, beforeCreate);
  }
};
