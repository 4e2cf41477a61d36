#pragma once
// In-memory peers for tests: each keeps its control's state the way a widget would,
// and lets a test act as the user at the screen.

#include <string>
#include <vector>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class HeadlessFormPeer;
class TControl;
class TForm;

class HeadlessControlPeer final : public ControlPeer {
 public:
  HeadlessControlPeer(HeadlessFormPeer& form, const TComponentDesign& design,
                      ControlEvents& events);
  ~HeadlessControlPeer() override;
  HeadlessControlPeer(const HeadlessControlPeer&) = delete;
  HeadlessControlPeer& operator=(const HeadlessControlPeer&) = delete;

  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  int ItemIndex() const override { return itemIndex_; }
  void SetItemIndex(int index) override { itemIndex_ = index; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  bool Focused() const override;
  void SetAccessibleName(const std::string& name) override { accessibleName_ = name; }

  const TComponentDesign& Design() const { return design_; }
  // What a screen reader is told the control's name is; empty when nothing was said.
  const std::string& AccessibleName() const { return accessibleName_; }
  // Labels take no focus, nor does a disabled control.
  bool CanFocus() const;

  // The user's hands. Like a person at the screen they reach only an enabled control of
  // an open window; each returns whether the control took the action.
  // A mouse click: presses a button, toggles a check box; a label ignores it.
  bool Click();
  // Picks item `index` of a list, raising its change as a real list does.
  bool ChooseItem(int index);
  // Replaces an edit box's text as typing over it would.
  bool Type(const std::string& text);

 private:
  bool Reachable() const;

  HeadlessFormPeer& form_;
  const TComponentDesign& design_;
  ControlEvents& events_;
  std::string text_;
  bool enabled_;
  int itemIndex_ = -1;
  bool checked_ = false;
  std::string accessibleName_;
};

class HeadlessFormPeer final : public FormPeer {
 public:
  HeadlessFormPeer(const TWindowDesign& design, FormEvents& events);
  ~HeadlessFormPeer() override;
  HeadlessFormPeer(const HeadlessFormPeer&) = delete;
  HeadlessFormPeer& operator=(const HeadlessFormPeer&) = delete;

  std::string Caption() const override { return design_.Caption; }

  // Shown by the run loop; the focus goes to the first control in tab order that takes it.
  void Show();
  bool Shown() const { return shown_ && !closed_; }
  bool Closed() const { return closed_; }
  // The user closes the window (close box, Alt+F4): the close query decides. True when
  // the window closed.
  bool RequestClose();

  // Keyboard focus, moved the way the Tab key does: the next control in tab order that
  // can take it, round to the first.
  void PressTab();
  HeadlessControlPeer* FocusedControl() const { return focused_; }
  void Focus(HeadlessControlPeer* control) { focused_ = control; }

  // Control peers in creation order; nullptr for a name the window does not hold.
  const std::vector<HeadlessControlPeer*>& Controls() const { return controls_; }
  HeadlessControlPeer* Find(const std::string& name) const;

 private:
  friend class HeadlessControlPeer;
  void Attach(HeadlessControlPeer& control);
  void Detach(HeadlessControlPeer& control);
  std::vector<HeadlessControlPeer*> TabOrder() const;

  const TWindowDesign& design_;
  FormEvents& events_;
  std::vector<HeadlessControlPeer*> controls_;
  HeadlessControlPeer* focused_ = nullptr;
  bool shown_ = false;
  bool closed_ = false;
};

// The headless peer behind a control or a form made over HeadlessPlatform.
HeadlessControlPeer& HeadlessPeer(const TControl& control);
HeadlessFormPeer& HeadlessPeer(const TForm& form);
