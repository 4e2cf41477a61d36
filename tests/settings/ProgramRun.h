#pragma once
// One start of the program over a test's registry, with the test as the user at the
// window: the start-up both main blocks share, over the headless platform.

#include <functional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "support/HeadlessDriver.h"

namespace testing_support {

// The open window as the user and the test see it.
class Session : public HeadlessDriver {
 public:
  using HeadlessDriver::HeadlessDriver;
  TForm1& Form() const { return *Form1; }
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
