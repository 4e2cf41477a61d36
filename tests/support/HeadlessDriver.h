#pragma once
// The one driver of a form over the headless platform, for the suites that drive a form
// headless (header only): a form made by an application of the test's own and shown, or
// the program's own start-up run; the user's hands on the controls, reached by member or
// by name; and the error boxes the user was shown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/vcl/Forms.h"
#include "support/TestRegistry.h"
#include "support/headless/HeadlessPlatform.h"

namespace testing_support {

class HeadlessDriver {
  // First, as registry_ is set to it: the driver's own registry, when it has one.
  std::unique_ptr<TestRegistry> ownRegistry_;

 public:
  // Over a registry of the driver's own, empty at first.
  HeadlessDriver()
      : ownRegistry_(std::make_unique<TestRegistry>()), registry_(ownRegistry_->Api()) {}
  // Over the test's registry.
  explicit HeadlessDriver(RegistryApi& registry) : registry_(registry) {}
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // An application of the driver's own, titled `title`, makes `form` by CreateForm, and
  // the form's window shows; a form that keeps settings (constructed over a RegistryApi, as
  // the main window is) is made over the driver's registry. Given `beforeCreate`, the form
  // is made by hand and handed to it before its creation handler runs, so a case can say
  // what that handler does.
  template <class Form>
  void Start(const std::string& title, Form*& form,
             const std::type_identity_t<std::function<void(Form&)>>& beforeCreate = nullptr) {
    application_.emplace(platform);
    application_->SetTitle(title);
    if (beforeCreate) {
      std::unique_ptr<Form> made;
      if constexpr (kKeepsSettings<Form>)
        made = std::make_unique<Form>(*application_, registry_);
      else
        made = std::make_unique<Form>(*application_);
      form = made.get();
      madeByHand_ = std::move(made);
      beforeCreate(*form);
      form->DoCreate();
    } else if constexpr (kKeepsSettings<Form>) {
      application_->CreateForm(form, registry_);
    } else {
      application_->CreateForm(form);
    }
    window_ = &HeadlessPeer(*form);
    window_->Show();
  }

  // The program's own start-up over this platform and the driver's registry (its main
  // block's steps); `user` acts while the window is open. Returns what the start-up returns.
  int Run(const std::function<int(Platform&, RegistryApi&)>& startUp,
          const std::function<void()>& user) {
    platform.WhileRunning([this, &user](HeadlessFormPeer& window) {
      window_ = &window;
      if (user) user();
    });
    const int exitCode = startUp(platform, registry_);
    window_ = nullptr;  // gone with the program's application
    return exitCode;
  }

  HeadlessFormPeer& Window() const { return *window_; }
  // The user's hands on a control reached by its member.
  static HeadlessControlPeer& User(const TControl& control) { return HeadlessPeer(control); }
  // The user's hands on a control reached by its name; each fails the test when the
  // control does not take the action.
  void Type(const std::string& edit, const std::string& text) {
    EXPECT_TRUE(Control(edit).Type(text)) << edit << " did not take the typing";
  }
  void Choose(const std::string& list, int index) {
    EXPECT_TRUE(Control(list).ChooseItem(index)) << list << " did not take item " << index;
  }
  void Click(const std::string& control) {
    EXPECT_TRUE(Control(control).Click()) << control << " did not take the click";
  }
  // Asks the window to close, as the close box does; true when it closed.
  bool Close() { return Window().RequestClose(); }
  // The texts of the error boxes shown so far, in order.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const auto& box : platform.ErrorBoxes()) texts.push_back(box.Text);
    return texts;
  }
  // The driver's own registry (made by the constructor without one).
  TestRegistry& Registry() const { return *ownRegistry_; }

  HeadlessPlatform platform;

 private:
  template <class Form>
  static constexpr bool kKeepsSettings = std::is_constructible_v<Form, TApplication&, RegistryApi&>;

  RegistryApi& registry_;
  HeadlessControlPeer& Control(const std::string& name) const {
    HeadlessControlPeer* control = Window().Find(name);
    if (!control) throw std::logic_error("the window has no control " + name);
    return *control;
  }

  std::optional<TApplication> application_;
  std::unique_ptr<TForm> madeByHand_;  // goes before the application
  HeadlessFormPeer* window_ = nullptr;
};

}  // namespace testing_support
