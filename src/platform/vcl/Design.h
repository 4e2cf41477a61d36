#pragma once
// The form description: the designed properties of a window and of each of its
// components, as one table that every front end builds its widgets from.

#include <string>
#include <vector>

class TObject;
class TComponent;
class TForm;

enum class ComponentKind { Label, Edit, ComboBox, CheckBox, Button, SaveDialog };

// A handler method of a form class, e.g. &TForm1::Button3Click, taken through FormHandler().
using TFormHandler = void (TForm::*)(TObject* Sender);

template <class Form>
constexpr TFormHandler FormHandler(void (Form::*handler)(TObject*)) {
  return static_cast<TFormHandler>(handler);
}

// The close-query handler of a form class, e.g. &TForm1::FormCloseQuery, also through FormHandler().
using TCloseQueryHandler = void (TForm::*)(TObject* Sender, bool& CanClose);

template <class Form>
constexpr TCloseQueryHandler FormHandler(void (Form::*handler)(TObject*, bool&)) {
  return static_cast<TCloseQueryHandler>(handler);
}

// Sets a form class's typed reference to one of its components (TForm1::Edit10, say).
using TComponentBinder = void (*)(TForm& form, TComponent& component);

template <auto Member>
void BindComponent(TForm& form, TComponent& component);  // in Forms.h

// The first two fields of a component's row, from the form class's member alone: the name
// the component goes by and how the member is set to it. The member must exist, so a row
// and the class's declarations cannot drift apart, and no list of names is kept beside them.
#define COMPONENT(Form, member) #member, &BindComponent<&Form::member>

struct TComponentDesign {
  const char* Name;
  TComponentBinder Bind;  // nullptr for a component no member refers to
  ComponentKind Kind;
  int Left, Top, Width, Height;
  std::string Caption;             // of a label, check box or button; an edit's text at first
  std::vector<std::string> Items;  // a combo box's list, in order
  bool Enabled;
  int TabOrder;          // place in the tab order; -1 for a control that takes no focus
  TFormHandler OnEvent;  // click of a button or check box, change of a list; nullptr for none
  // Save dialog only: the default extension, the filter's "description|pattern" entries and
  // the entry chosen at first, from 1.
  const char* DefaultExt = nullptr;
  std::vector<std::string> Filter = {};
  int FilterIndex = 1;
};

struct TFormDesign {
  const char* Caption;
  int Left, Top;
  int ClientWidth, ClientHeight;
  std::vector<TComponentDesign> Components;  // in creation order
  TFormHandler OnCreate = nullptr;            // runs once every component exists
  TCloseQueryHandler OnCloseQuery = nullptr;  // asked before the window closes
};
