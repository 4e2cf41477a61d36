#pragma once
// The seam between the portable controls and a toolkit. A peer owns the real widget
// and is the only storage of its state; the portable control classes add the rules.
// A peer reports what the *user* did through the events interface it was created
// with; it never raises those events for changes made from code.

#include <string>

// Entry points from a toolkit into a control. They never throw: each runs the
// control's handler inside the application's guard.
class ControlEvents {
 public:
  virtual void UserClicked() noexcept = 0;  // a button pressed, a check box toggled
  virtual void UserChanged() noexcept = 0;  // another list item chosen

 protected:
  ~ControlEvents() = default;
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;

  virtual std::string Text() const = 0;  // edit text, caption; for a list the chosen item's text
  virtual void SetText(const std::string& text) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;

  // Lists: -1 when no item is chosen. SetItemIndex gets a valid index or -1.
  virtual int ItemIndex() const { return -1; }
  virtual void SetItemIndex(int) {}
  // Check boxes: setting the state from code raises nothing.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool) {}

  virtual bool Focused() const = 0;
  // The name a screen reader speaks for the control, in place of the one the toolkit
  // would find; nothing a sighted user sees changes. Empty: the toolkit's own again.
  virtual void SetAccessibleName(const std::string& name) = 0;
};

class FormEvents {
 public:
  // The window is asked whether it may close (close box, Alt+F4, session end).
  // False keeps it open. Never throws.
  virtual bool CloseQueryRequested() noexcept = 0;

 protected:
  ~FormEvents() = default;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual std::string Caption() const = 0;
};
