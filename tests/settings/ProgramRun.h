#pragma once
// One start of the program over a test's registry, with the test as the user at the
// window: the start-up both main blocks share, over the headless platform.

#include <functional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "platform/vcl/headless/HeadlessPlatform.h"

namespace testing_support {

// The open window as the user and the test see it.
class Session {
 public:
  Session(HeadlessPlatform& platform, HeadlessFormPeer& window)
      : Platform(platform), Window(window) {}

  TForm1& Form() const { return *Form1; }
  // The user's hands; each fails the test when the control does not take the action.
  void Type(const std::string& edit, const std::string& text);
  void Choose(const std::string& list, int index);
  void Click(const std::string& control);
  // Asks the window to close, as the close box does; true when it closed.
  bool Close() { return Window.RequestClose(); }
  // The texts of the error boxes shown so far in this run.
  std::vector<std::string> Errors() const;

  HeadlessPlatform& Platform;
  HeadlessFormPeer& Window;

 private:
  HeadlessControlPeer& Control(const std::string& name);
};

struct RunOutcome {
  int ExitCode;
  bool WindowClosed;
  std::vector<std::string> Errors;  // every error box of the run, in order
};

// Starts the program over `registry`; `user` acts while the window is open.
RunOutcome RunProgram(RegistryApi& registry, const std::function<void(Session&)>& user);

// The first line of an error box's text: the run-time's message without any detail a
// backend adds below it.
std::string FirstLine(const std::string& text);

}  // namespace testing_support
