#pragma once
// A form class's description: its window, and a row per component that names the member
// the component is reached by and the handler its event runs. The kind of a component
// follows from its member's type, so a row cannot say one kind and bind another.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/vcl/Design.h"

class TObject;
class TLabel;
class TEdit;
class TComboBox;
class TCheckBox;
class TButton;
class TSaveDialog;

// The form class's member that holds a component, e.g. &TForm1::Edit10. The alternatives
// are in the order of ComponentKind, so the one held is the component's kind.
template <class Form>
using TComponentMember =
    std::variant<TLabel * Form::*, TEdit * Form::*, TComboBox * Form::*, TCheckBox * Form::*,
                 TButton * Form::*, TSaveDialog * Form::*>;

// The first two fields of a row, from the form class's member alone: the name the component
// goes by and the member. The member must exist, so a row and the class's declarations
// cannot drift apart, and no list of names is kept beside them.
#define COMPONENT(Form, member) #member, &Form::member

template <class Form>
struct TFormComponent : TComponentDesign {
  TFormComponent(const char* name, TComponentMember<Form> member, int left, int top, int width,
                 int height, std::string caption, std::vector<std::string> items, bool enabled,
                 int tabOrder, void (Form::*onEvent)(TObject*), const char* defaultExt = nullptr,
                 std::vector<std::string> filter = {}, int filterIndex = 1)
      : TComponentDesign{name,
                         static_cast<ComponentKind>(member.index()),
                         left,
                         top,
                         width,
                         height,
                         std::move(caption),
                         std::move(items),
                         enabled,
                         tabOrder,
                         defaultExt,
                         std::move(filter),
                         filterIndex},
        Member(member),
        OnEvent(onEvent) {}

  TComponentMember<Form> Member;
  // Click of a button or check box, change of a list; nullptr for none.
  void (Form::*OnEvent)(TObject* Sender);
};

template <class Form>
struct TFormDesign : TWindowDesign {
  std::vector<TFormComponent<Form>> Components;  // in creation order
  // Runs once every component exists.
  void (Form::*OnCreate)(TObject* Sender) = nullptr;
  // Asked before the window closes.
  void (Form::*OnCloseQuery)(TObject* Sender, bool& CanClose) = nullptr;
};
