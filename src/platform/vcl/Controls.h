#pragma once
// The standard controls. Each keeps its rules here, once, and talks to one peer.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class TForm;

class TControl : public TObject, protected ControlEvents {
 public:
  TControl(TForm* Parent, const TComponentDesign& design);
  ~TControl() override;

  std::string Name() const { return design_.Name; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Focused() const;
  // The name a screen reader speaks for the control (LabelBeside.h says which).
  void SetAccessibleName(const std::string& name);
  ControlPeer& Peer() const { return *peer_; }

 protected:
  const TComponentDesign& Design() const { return design_; }
  void UserClicked() noexcept override {}
  void UserChanged() noexcept override {}
  // Runs a handler of the form the way a message dispatch does: any exception goes to
  // the application's standard handler.
  void Dispatch(const TNotifyEvent& handler) noexcept;

 private:
  const TComponentDesign& design_;
  std::unique_ptr<ControlPeer> peer_;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string Caption() const;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;
  std::string Text() const;
  void SetText(const std::string& text);
};

// A drop-down list of the drop-down-list style: the user picks, never types.
class TComboBox : public TControl {
 public:
  using TControl::TControl;

  int ItemIndex() const;
  // An index outside the items leaves no item chosen (reads -1). Raises no change event.
  void SetItemIndex(int index);
  std::string Text() const;  // the chosen item's text, or empty
  const std::vector<std::string>& Items() const { return Design().Items; }
  // `field` is named by the chosen item from now on, whether the choice changes from
  // code or by the user. It lives as long as the list.
  void NameByChoice(TControl& field);

  TNotifyEvent OnChange;

 private:
  void UserChanged() noexcept override;
  void NameField();

  TControl* namedField_ = nullptr;
};

class TCheckBox : public TControl {
 public:
  using TControl::TControl;

  bool Checked() const;
  // A new state raises the click event at once, whether it comes from code or the user.
  void SetChecked(bool checked);

  TNotifyEvent OnClick;

 private:
  void UserClicked() noexcept override;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  std::string Caption() const;

  TNotifyEvent OnClick;

 private:
  void UserClicked() noexcept override;
};
