#pragma once
// Forms and the application object: creation from the form description, the close
// query, the message loop and the standard exception handler.

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Design.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormDesign.h"
#include "platform/vcl/Peers.h"

class Platform;
class TApplication;

class TForm : public TObject, protected FormEvents {
 public:
  // Builds the window of the design, on the owner's system.
  TForm(TApplication& Owner, const TWindowDesign& design);
  ~TForm() override;

  std::string Caption() const;
  FormPeer& Peer() const { return *peer_; }
  // The system the window was built on: its windows, boxes, busy step and shell.
  Platform& System() const { return platform_; }

  TNotifyEvent OnCreate;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  // Runs OnCreate; an exception is shown and creation goes on.
  void DoCreate() noexcept;

 protected:
  // Builds every component of the design's rows with its designed properties, sets the
  // member of each row to it and binds the handlers to `form`, which is this form.
  // Called from the form class's constructor body, once its members are initialised.
  template <class Form>
  void CreateComponents(Form& form, const TFormDesign<Form>& design);

 private:
  bool CloseQueryRequested() noexcept override;
  // For two components made one after the other (`first` and `second`, of the designs
  // `firstDesign` and `secondDesign`): names one of them by the other for a screen reader
  // when the two stand beside each other (LabelBeside.h).
  static void NameBeside(const TComponentDesign& firstDesign, TObject& first,
                         const TComponentDesign& secondDesign, TObject& second);

  template <class Form>
  static TNotifyEvent HandlerOf(Form& form, void (Form::*handler)(TObject*)) {
    if (!handler) return nullptr;
    return [&form, handler](TObject* Sender) { (form.*handler)(Sender); };
  }

  Platform& platform_;
  std::unique_ptr<FormPeer> peer_;
  // The controls and the dialog, in creation order; they go before the window.
  std::vector<std::unique_ptr<TObject>> components_;
};

template <class Form>
void TForm::CreateComponents(Form& form, const TFormDesign<Form>& design) {
  for (const TFormComponent<Form>& row : design.Components) {
    std::visit(
        [&](auto member) {
          using Component = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
          auto component = std::make_unique<Component>(this, row);
          // A row's event is its control's one event: a list's change, a click otherwise.
          if constexpr (requires { component->OnChange; })
            component->OnChange = HandlerOf(form, row.OnEvent);
          else if constexpr (requires { component->OnClick; })
            component->OnClick = HandlerOf(form, row.OnEvent);
          form.*member = component.get();
          components_.push_back(std::move(component));
        },
        row.Member);
  }
  for (std::size_t i = 1; i < components_.size(); ++i) {
    NameBeside(design.Components[i - 1], *components_[i - 1], design.Components[i],
               *components_[i]);
  }
  OnCreate = HandlerOf(form, design.OnCreate);
  if (design.OnCloseQuery) {
    OnCloseQuery = [&form, handler = design.OnCloseQuery](TObject* Sender, bool& CanClose) {
      (form.*handler)(Sender, CanClose);
    };
  }
}

// Constructing the application object makes it `Application` until it is destroyed;
// one lives at a time.
class TApplication {
 public:
  explicit TApplication(Platform& platform);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void SetTitle(const std::string& title);

  // Creates the form (over this application and `services`, what else its constructor
  // takes), which the application frees with itself, and runs its creation handler; the
  // first form created is the main form.
  template <class T, class... Services>
  void CreateForm(T*& reference, Services&... services) {
    auto form = std::make_unique<T>(*this, services...);
    reference = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = reference;
    reference->DoCreate();
  }
  // Runs the main form's message loop; the exit status the program ends with.
  int Run();

  // The standard exception handler: ends the mouse capture, shows the message in the
  // error box (with a full stop added by the rule) and returns to the loop.
  void HandleException(const std::exception_ptr& error) noexcept;
  void ShowException(const std::exception& error) noexcept;

  // The system it runs on: its windows, boxes, busy step and shell.
  Platform& System() const { return platform_; }

 private:
  Platform& platform_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
};

// The application object: the one TApplication alive (made by the main block, or by a test).
extern TApplication* Application;
