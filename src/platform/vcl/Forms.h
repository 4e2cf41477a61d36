#pragma once
// Forms and the application object: creation from the form description, the close
// query, the message loop and the standard exception handler.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class Platform;
class TApplication;

class TForm : public TComponent, protected FormEvents {
 public:
  // Builds the window and every component of the design, with their designed properties.
  TForm(TComponent* Owner, const TFormDesign& design);
  ~TForm() override;

  std::string Caption() const;
  FormPeer& Peer() const { return *peer_; }
  // The system the window was built on: its dialogs, shell and registry.
  Platform& System() const { return platform_; }

  TNotifyEvent OnCreate;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  // Runs OnCreate; an exception is shown and creation goes on.
  void DoCreate() noexcept;

 protected:
  // Sets every member that the description's rows bind (see COMPONENT) to its component.
  // Called from the form class's constructor body, once its members are initialised.
  void BindComponents();

 private:
  bool CloseQueryRequested() noexcept override;
  void AddComponent(const TComponentDesign& row);
  // A handler of the form class, called on this form.
  TNotifyEvent HandlerOf(TFormHandler handler);

  Platform& platform_;
  const TFormDesign& design_;
  std::unique_ptr<FormPeer> peer_;
};

template <class Member>
struct ComponentMember;
template <class Form, class T>
struct ComponentMember<T * Form::*> {
  using FormClass = Form;
  using Type = T;
};

// A component of another kind than its member is a fault of the form class.
template <auto Member>
void BindComponent(TForm& form, TComponent& component) {
  using Traits = ComponentMember<decltype(Member)>;
  auto* typed = dynamic_cast<typename Traits::Type*>(&component);
  if (!typed)
    throw std::logic_error("component " + component.Name() + " is not of its member's kind");
  static_cast<typename Traits::FormClass&>(form).*Member = typed;
}

// Constructing the application object makes it `Application` until it is destroyed;
// one lives at a time.
class TApplication : public TComponent {
 public:
  explicit TApplication(Platform& platform);
  ~TApplication() override;

  void SetTitle(const std::string& title);

  // Creates the form with the application as owner and runs its creation handler;
  // the first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!mainForm_) mainForm_ = reference;
    reference->DoCreate();
  }
  void Run();

  // The standard exception handler: ends the mouse capture, shows the message in the
  // error box (with a full stop added by the rule) and returns to the loop.
  void HandleException(const std::exception_ptr& error) noexcept;
  void ShowException(const std::exception& error) noexcept;

  // The system it runs on: its windows, dialogs, shell and registry.
  Platform& System() const { return platform_; }

 private:
  Platform& platform_;
  std::string title_;
  TForm* mainForm_ = nullptr;
};

// The application object: the one TApplication alive (made by the main block, or by a test).
extern TApplication* Application;
