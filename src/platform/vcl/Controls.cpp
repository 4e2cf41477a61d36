// The rules of the standard controls, the same over every toolkit. State lives in the
// peer; what a change from code does and what a change by the user does is decided here.

#include "platform/vcl/Controls.h"

#include <exception>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Platform.h"

TControl::TControl(TForm* Parent, const TComponentDesign& design)
    : design_(design), peer_(Parent->System().CreateControlPeer(Parent->Peer(), design, *this)) {}

// Out of line so the peer is freed where its type is complete for every backend.
TControl::~TControl() = default;

bool TControl::Enabled() const { return peer_->Enabled(); }
void TControl::SetEnabled(bool enabled) { peer_->SetEnabled(enabled); }
bool TControl::Focused() const { return peer_->Focused(); }
void TControl::SetAccessibleName(const std::string& name) { peer_->SetAccessibleName(name); }

void TControl::Dispatch(const TNotifyEvent& handler) noexcept {
  if (!handler) return;
  try {
    handler(this);
  } catch (...) {
    if (Application) Application->HandleException(std::current_exception());
  }
}

std::string TLabel::Caption() const { return Peer().Text(); }

std::string TEdit::Text() const { return Peer().Text(); }
void TEdit::SetText(const std::string& text) { Peer().SetText(text); }

int TComboBox::ItemIndex() const {
  const int index = Peer().ItemIndex();
  return index >= 0 && index < static_cast<int>(Items().size()) ? index : -1;
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(Items().size())) index = -1;
  if (index == ItemIndex()) return;
  Peer().SetItemIndex(index);
  NameField();
}

std::string TComboBox::Text() const {
  const int index = ItemIndex();
  return index < 0 ? std::string() : Items()[static_cast<std::size_t>(index)];
}

void TComboBox::NameByChoice(TControl& field) {
  namedField_ = &field;
  NameField();
}

void TComboBox::NameField() {
  if (namedField_) namedField_->SetAccessibleName(Text());
}

// The peer has already taken the user's choice.
void TComboBox::UserChanged() noexcept {
  NameField();
  Dispatch(OnChange);
}

bool TCheckBox::Checked() const { return Peer().Checked(); }

void TCheckBox::SetChecked(bool checked) {
  if (checked == Checked()) return;
  Peer().SetChecked(checked);
  // From code the handler runs here, outside any guard: its failure is the caller's.
  if (OnClick) OnClick(this);
}

// The peer has already taken the user's new state.
void TCheckBox::UserClicked() noexcept { Dispatch(OnClick); }

std::string TButton::Caption() const { return Peer().Text(); }

void TButton::UserClicked() noexcept { Dispatch(OnClick); }
