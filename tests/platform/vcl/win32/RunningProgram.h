#pragma once
// The program's own start-up on the real Windows front end, with the test in its message
// loop: each step runs from a timer of the application window, so it sees the messages the
// step before caused already handled, and a step may run inside a box or dialog that an
// earlier step opened. Only Win32-specific code here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "platform/rtl/Windows.h"
#include "platform/vcl/win32/Win32Platform.h"

class TControl;

// The real front end, and beside it the real registry below a key of the tests' own that
// starts empty, for the program run over it. The shell is not asked to open anything (no browser
// starts) and a failure the program reports is noted instead of shown, so no box can wait for a
// person.
class TestPlatform final : public Win32Platform {
 public:
  static constexpr const char* kRegistryRoot = "Software\\ZorbalTests\\Win32Window";

  TestPlatform();
  // With the common dialogs taken from `dialogsLibrary` in the system folder.
  explicit TestPlatform(std::wstring dialogsLibrary);

  void ShellOpen(const std::string& file) override { Opened.push_back(file); }
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  // Counted: each PDF a command makes starts one busy step.
  void BeginBusy(const std::string& text) override {
    ++BusySteps;
    Win32Platform::BeginBusy(text);
  }
  // The real error box, for the test that looks at it.
  void ShowRealErrorBox(const std::string& caption, const std::string& text) {
    Win32Platform::ShowErrorBox(caption, text);
  }

  RegistryApi& Registry() { return *registry_; }

  std::vector<std::string> Opened;
  std::vector<std::string> Errors;
  int BusySteps = 0;

 private:
  std::unique_ptr<RegistryApi> registry_;
};

using Step = std::function<void()>;

// Runs RunZorbal and plays the steps; once the last one has returned, closes the main
// window the way its close box does. Returns the program's exit code.
int PlayWithProgram(TestPlatform& platform, std::vector<Step> steps);

// A step that waits, the program's loop running, until `done` says so or `limit` ms have
// passed: it asks `done` once a step's time.
Step Until(std::function<bool()> done, DWORD limit);

// Presses `control` with the real mouse, as a user does: the pointer moved onto its
// middle, the left button down and up, the pointer left there. The X server gets the
// events (xdotool), so they reach the program as the system's own input.
void PressWithTheMouse(HWND control);

// The windows behind the program's objects, while it runs.
HWND MainWindow();
HWND WindowOf(const TControl* control);

// A visible box or dialog of this thread owned by `owner`; null when there is none.
HWND FindOwnedDialog(HWND owner);
std::wstring TextOf(HWND hwnd);
