// In-memory peers: state as a widget keeps it, and the user's actions as events.

#include "support/headless/HeadlessPeers.h"

#include <algorithm>
#include <iterator>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

HeadlessControlPeer::HeadlessControlPeer(HeadlessFormPeer& form, const TComponentDesign& design,
                                         ControlEvents& events)
    : form_(form), design_(design), events_(events), text_(design.Caption), enabled_(design.Enabled) {
  // The form keeps a bare pointer to this control, in creation order, until the destructor takes
  // it out again. The form must therefore outlive its controls.
  form_.Attach(*this);
}

HeadlessControlPeer::~HeadlessControlPeer() { form_.Detach(*this); }

std::string HeadlessControlPeer::Text() const {
  // A combo box's text is always its chosen item, so what SetText stores does not show here. With
  // three items, index 2 gives the last one, while -1 or 3 gives an empty string.
  if (design_.Kind != ComponentKind::ComboBox) return text_;
  const bool chosen = itemIndex_ >= 0 && itemIndex_ < static_cast<int>(design_.Items.size());
  return chosen ? design_.Items[static_cast<std::size_t>(itemIndex_)] : std::string();
}

void HeadlessControlPeer::SetText(const std::string& text) { text_ = text; }

bool HeadlessControlPeer::Focused() const { return form_.FocusedControl() == this; }

// A negative TabOrder keeps a control out of the Tab round even when it is enabled.
bool HeadlessControlPeer::CanFocus() const { return enabled_ && design_.TabOrder >= 0; }

bool HeadlessControlPeer::Reachable() const { return enabled_ && form_.Shown(); }

bool HeadlessControlPeer::Click() {
  if (!Reachable()) return false;
  switch (design_.Kind) {
    case ComponentKind::Button:
      // The focus moves before the event goes out, so a handler already finds the clicked control
      // focused.
      form_.Focus(this);
      events_.UserClicked();
      return true;
    case ComponentKind::CheckBox:
      form_.Focus(this);
      // Toggled ahead of the event, so a handler that asks Checked() gets the new state.
      checked_ = !checked_;
      events_.UserClicked();
      return true;
    case ComponentKind::Edit:
    // A click here only brings the focus and raises nothing; the content changes through
    // ChooseItem or Type.
    case ComponentKind::ComboBox:
      form_.Focus(this);
      return true;
    case ComponentKind::Label:
    case ComponentKind::SaveDialog:
      break;
  }
  return false;
}

bool HeadlessControlPeer::ChooseItem(int index) {
  if (design_.Kind != ComponentKind::ComboBox || !Reachable()) return false;
  if (index < 0 || index >= static_cast<int>(design_.Items.size())) return false;
  form_.Focus(this);
  // Set before the event so that a handler reads the new item. Picking the item already chosen
  // raises the event again.
  itemIndex_ = index;
  events_.UserChanged();
  return true;
}

bool HeadlessControlPeer::Type(const std::string& text) {
  if (design_.Kind != ComponentKind::Edit || !Reachable()) return false;
  form_.Focus(this);
  // No event goes with typing: the program sees the new text when it next calls Text().
  text_ = text;
  return true;
}

HeadlessFormPeer::HeadlessFormPeer(const TWindowDesign& design, FormEvents& events)
    : design_(design), events_(events) {}

HeadlessFormPeer::~HeadlessFormPeer() = default;

void HeadlessFormPeer::Show() {
  shown_ = true;
  const std::vector<HeadlessControlPeer*> order = TabOrder();
  focused_ = order.empty() ? nullptr : order.front();
}

bool HeadlessFormPeer::RequestClose() {
  // A window already closed reports success without asking the program a second time.
  if (closed_) return true;
  // A refusal leaves the window open and the focus where it was.
  if (!events_.CloseQueryRequested()) return false;
  closed_ = true;
  focused_ = nullptr;
  return true;
}

void HeadlessFormPeer::PressTab() {
  const std::vector<HeadlessControlPeer*> order = TabOrder();
  if (order.empty()) return;
  // By place rather than by position in the list, so a focused control that has just
  // been disabled still hands on to the one after it.
  auto next = order.end();
  if (focused_) {
    const int place = focused_->Design().TabOrder;
    next = std::find_if(order.begin(), order.end(), [place](const HeadlessControlPeer* control) {
      return control->Design().TabOrder > place;
    });
  }
  // With places 0, 1 and 2 and the focus on a control at 1 that was just disabled, the list holds
  // 0 and 2, and the first place above 1 is 2. From 2 nothing is higher, so the focus wraps to 0.
  // With nothing focused it also starts at the front.
  focused_ = next == order.end() ? order.front() : *next;
}

HeadlessControlPeer* HeadlessFormPeer::Find(const std::string& name) const {
  for (HeadlessControlPeer* control : controls_) {
    if (control->Design().Name == name) return control;
  }
  return nullptr;
}

void HeadlessFormPeer::Attach(HeadlessControlPeer& control) { controls_.push_back(&control); }

void HeadlessFormPeer::Detach(HeadlessControlPeer& control) {
  std::erase(controls_, &control);
  // Without this, FocusedControl() and PressTab would go on using a destroyed control.
  if (focused_ == &control) focused_ = nullptr;
}

// The controls that can take the focus now, by their place in the tab order.
std::vector<HeadlessControlPeer*> HeadlessFormPeer::TabOrder() const {
  // Built afresh on each call, since enabling or disabling a control changes who belongs in it.
  std::vector<HeadlessControlPeer*> order;
  std::copy_if(controls_.begin(), controls_.end(), std::back_inserter(order),
               [](const HeadlessControlPeer* control) { return control->CanFocus(); });
  // The stable sort leaves controls that share a TabOrder in creation order.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->Design().TabOrder < b->Design().TabOrder; });
  return order;
}

HeadlessControlPeer& HeadlessPeer(const TControl& control) {
  // A peer made by another platform makes the reference cast throw std::bad_cast.
  return dynamic_cast<HeadlessControlPeer&>(control.Peer());
}

HeadlessFormPeer& HeadlessPeer(const TForm& form) { return dynamic_cast<HeadlessFormPeer&>(form.Peer()); }
