// Forms built from their description, and the application object with the one
// handler every failure ends in.

#include "platform/vcl/Forms.h"

#include "platform/rtl/ErrorText.h"
#include "platform/rtl/Exception.h"
#include "platform/vcl/LabelBeside.h"
#include "platform/vcl/Platform.h"

TApplication* Application = nullptr;

namespace {

// The message shown for a failure that carries none we can read.
constexpr const char* kUnknownFailure = "An unknown error occurred";

}  // namespace

TForm::TForm(TApplication& Owner, const TWindowDesign& design)
    : platform_(Owner.System()), peer_(platform_.CreateFormPeer(design, *this)) {}

TForm::~TForm() {
  // The controls' widgets live inside the window: they go first, last made first.
  while (!components_.empty()) components_.pop_back();
}

std::string TForm::Caption() const { return peer_->Caption(); }

void TForm::DoCreate() noexcept {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException(std::current_exception());
  }
}

void TForm::NameBeside(const TComponentDesign& firstDesign, TObject& first,
                       const TComponentDesign& secondDesign, TObject& second) {
  auto* previous = dynamic_cast<TControl*>(&first);
  auto* control = dynamic_cast<TControl*>(&second);
  if (!previous || !control) return;
  if (ListNames(firstDesign, secondDesign)) {
    if (auto* list = dynamic_cast<TComboBox*>(previous)) list->NameByChoice(*control);
  } else if (LabelNamesCheckBox(firstDesign, secondDesign)) {
    if (auto* label = dynamic_cast<TLabel*>(control)) previous->SetAccessibleName(label->Caption());
  }
}

bool TForm::CloseQueryRequested() noexcept {
  bool CanClose = true;
  if (!OnCloseQuery) return CanClose;
  try {
    OnCloseQuery(this, CanClose);
  } catch (...) {
    Application->HandleException(std::current_exception());
    return false;
  }
  return CanClose;
}

TApplication::TApplication(Platform& platform) : platform_(platform) { Application = this; }

TApplication::~TApplication() {
  // The forms go while this is still the application their controls were made under.
  while (!forms_.empty()) forms_.pop_back();
  Application = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  platform_.SetTitle(title_);
}

int TApplication::Run() { return mainForm_ ? platform_.Run(mainForm_->Peer()) : 0; }

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    ShowException(known);
  } catch (...) {
    try {
      ShowException(Exception(kUnknownFailure));
    } catch (...) {
    }
  }
}

void TApplication::ShowException(const std::exception& error) noexcept {
  try {
    platform_.CancelMouseCapture();
    const auto* ours = dynamic_cast<const Exception*>(&error);
    const std::string message = ours ? ours->Message() : std::string(error.what());
    platform_.ShowErrorBox(title_, ErrorBoxText(message));
  } catch (...) {
    // Nothing is left to tell the user with; the loop goes on.
  }
}
