#pragma once
// A small window for the control rules: one of each kind, each event counted, and
// each handler able to fail on demand.

#include <exception>
#include <functional>
#include <memory>

#include "platform/registry/RegistryApi.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/headless/HeadlessPlatform.h"

class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* Owner);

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

extern const TFormDesign TestFormDesign;

// A registry no test of the control layer reaches.
class UnusedRegistry final : public RegistryApi {
 public:
  long CreateKey(RegKey, std::string_view, RegKey&) override { return kErrorAccessDenied; }
  long OpenKey(RegKey, std::string_view, RegKey&) override { return kErrorAccessDenied; }
  long QueryValue(RegKey, std::string_view, std::uint32_t*, void*, std::uint32_t*) override {
    return kErrorAccessDenied;
  }
  long SetValue(RegKey, std::string_view, std::uint32_t, std::string_view) override {
    return kErrorAccessDenied;
  }
  long CloseKey(RegKey) override { return kErrorInvalidHandle; }
  std::string LastErrorDetail() const override { return {}; }
};

// An application over the headless platform with the test window made and shown.
struct TestWindow {
  UnusedRegistry registry;
  HeadlessPlatform platform{registry};
  TApplication application{platform};
  TTestForm* form = nullptr;

  explicit TestWindow(std::function<void(TTestForm&)> beforeCreate = nullptr);
  HeadlessControlPeer& Peer(const TControl& control) const { return HeadlessPeer(control); }
  HeadlessFormPeer& Window() const { return HeadlessPeer(*form); }
};
