#pragma once
// The main window: the 27 components it holds, the eight handlers that are its whole
// behaviour, and the form description it is built from.

#include "WorkFileName.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormDesign.h"
#include "platform/vcl/Forms.h"
#include "settings/StoredSettings.h"
#include "titlepage/TitlePage.h"

class RegistryApi;

class TForm1 : public TForm {
 public:
  // `registry` holds the settings key the window loads and stores, and the browser's page
  // setup the print button writes; the main block picks it, a test gives its own.
  TForm1(TApplication& Owner, RegistryApi& registry);
  ~TForm1() override;

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TComboBox* ComboBox7 = nullptr;
  TComboBox* ComboBox8 = nullptr;
  TComboBox* ComboBox10 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TEdit* Edit4 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TEdit* Edit5 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TButton* Button5 = nullptr;
  TEdit* Edit6 = nullptr;
  TEdit* Edit7 = nullptr;
  TEdit* Edit8 = nullptr;
  TEdit* Edit9 = nullptr;
  TEdit* Edit10 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TEdit* Edit11 = nullptr;
  TLabel* Label8 = nullptr;
  TCheckBox* CheckBox1 = nullptr;

  void Button3Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void ComboBox7Change(TObject* Sender);
  void ComboBox10Change(TObject* Sender);
  void Button4Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  // The controls whose contents the settings key keeps, as the load and store steps take them.
  SettingsControls StoredControls();

  RegistryApi& Registry;

  // The settings key's load and store steps, and what the store must know of the load
  // (the values a failed load never reached) and of the close before (how it failed).
  StoredSettings Settings;

  // The fields the last successful Create wrote into the working file: the Word document
  // is made from them, so all three file types of one Save give the same page.
  TTitlePageFields LastCreated;
};

// The designed properties of the window and of each of its components.
extern const TFormDesign<TForm1> Form1Design;

// The one main window, set by its creation.
extern TForm1* Form1;
