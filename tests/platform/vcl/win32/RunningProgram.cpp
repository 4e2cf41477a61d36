// Playing test steps inside the program's message loop. Only Win32-specific code here.

#include "RunningProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Unit1.h"
#include "Zorbal.h"
#include "platform/registry/win32/Win32RegistryApi.h"
#include "platform/rtl/Utf16.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/win32/ControlPeers.h"
#include "platform/vcl/win32/Win32FormPeer.h"

namespace {

// Plays a test's steps inside the running program by means of a timer. PlayWithProgram sets up a
// Script on the application window and then enters RunZorbal, whose message loop delivers the
// ticks; a tick starts the next step. A step that opens a modal box stays on the stack while the
// box's own loop delivers further ticks, so a later step can find the box with FindOwnedDialog and
// answer it. When no step is left or still running, WM_CLOSE ends the program.
constexpr UINT kStepInterval = 20;  // milliseconds between steps
// A script that has not ended by then is stuck in a box or dialog nobody answers.
constexpr DWORD kScriptLimit = 30000;

// The key is deleted before the registry object exists, so values of an earlier test cannot leak
// in. The result is ignored because a key that is not there is fine too.
std::unique_ptr<RegistryApi> EmptyTestRegistry() {
  RegDeleteTreeW(HKEY_CURRENT_USER, Widen(TestPlatform::kRegistryRoot).c_str());
  return std::make_unique<Win32RegistryApi>(TestPlatform::kRegistryRoot);
}

class Script {
 public:
  Script(HWND timerWindow, std::vector<Step> steps)
      : timerWindow_(timerWindow), steps_(std::move(steps)) {
    SetTimer(timerWindow_, reinterpret_cast<UINT_PTR>(this), kStepInterval, &Script::Tick);
    playing_ = this;
  }
  ~Script() {
    KillTimer(timerWindow_, reinterpret_cast<UINT_PTR>(this));
    playing_ = nullptr;
  }
  // The step that runs now runs again at the next tick.
  static void RepeatStep() {
    if (playing_) playing_->repeat_ = true;
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto* self = reinterpret_cast<Script*>(id);
    if (GetTickCount() - self->started_ > kScriptLimit) {
      // Nothing can close a box that the steps did not expect: end here, saying so.
      ADD_FAILURE() << "the steps did not end within " << kScriptLimit
                    << " ms; a box or dialog is open: \"" << Narrow(TextOf(GetForegroundWindow()))
                    << "\"";
      std::fflush(stdout);
      ExitProcess(3);
    }
    if (self->next_ < self->steps_.size()) {
      const std::size_t index = self->next_++;
      ++self->running_;
      self->repeat_ = false;
      self->steps_[index]();
      // Only while no later step has started from inside it (in a box it opened).
      if (self->repeat_ && self->next_ == index + 1) self->next_ = index;
      self->repeat_ = false;
      --self->running_;
    } else if (self->running_ == 0 && !self->closing_) {
      // Only once no step is still waiting in a box or dialog of its own.
      self->closing_ = true;
      KillTimer(self->timerWindow_, id);
      if (HWND main = MainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
    }
  }

  HWND timerWindow_;
  std::vector<Step> steps_;
  DWORD started_ = GetTickCount();
  std::size_t next_ = 0;
  int running_ = 0;
  bool closing_ = false;
  bool repeat_ = false;
  static inline Script* playing_ = nullptr;
};

// Returning FALSE ends the enumeration at the first match; #32770 is the system's class for
// dialogs and message boxes.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM found) {
  auto* search = reinterpret_cast<std::pair<HWND, HWND>*>(found);
  wchar_t className[16] = {};
  GetClassNameW(hwnd, className, 16);
  if (IsWindowVisible(hwnd) && lstrcmpW(className, L"#32770") == 0 &&
      GetWindow(hwnd, GW_OWNER) == search->first) {
    search->second = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

TestPlatform::TestPlatform() : registry_(EmptyTestRegistry()) {}

TestPlatform::TestPlatform(std::wstring dialogsLibrary)
    : Win32Platform(std::move(dialogsLibrary)), registry_(EmptyTestRegistry()) {}

void TestPlatform::ShowErrorBox(const std::string&, const std::string& text) {
  Errors.push_back(text);
}

int PlayWithProgram(TestPlatform& platform, std::vector<Step> steps) {
  const Script script(platform.ApplicationHandle(), std::move(steps));
  return RunZorbal(platform, platform.Registry());
}

Step Until(std::function<bool()> done, DWORD limit) {
  auto started = std::make_shared<std::optional<DWORD>>();
  return [started, done = std::move(done), limit] {
    if (!*started) *started = GetTickCount();
    if (!done() && GetTickCount() - **started < limit) Script::RepeatStep();
  };
}

void PressWithTheMouse(HWND control) {
  if (std::string(ZORBAL_XDOTOOL).empty()) {
    ADD_FAILURE() << "xdotool was not found when the tests were configured "
                     "(scripts/install-deps test installs it)";
    return;
  }
  RECT frame{};
  GetWindowRect(control, &frame);
  const LONG x = (frame.left + frame.right) / 2;
  const LONG y = (frame.top + frame.bottom) / 2;
  // Wine starts a Linux program by its path on drive Z:, and gives no handle to wait on:
  // the events reach the X server once it has run, and the program as its next input.
  std::wstring command = L"Z:" + Widen(ZORBAL_XDOTOOL);
  for (wchar_t& c : command) {
    if (c == L'/') c = L'\\';
  }
  command +=
      L" mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" mousedown 1 mouseup 1";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    ADD_FAILURE() << "xdotool did not start (error " << GetLastError() << ")";
    return;
  }
  if (started.hThread) CloseHandle(started.hThread);
  if (started.hProcess) CloseHandle(started.hProcess);
}

// Null while there is no main form, which Tick relies on before it posts.
HWND MainWindow() { return Form1 ? dynamic_cast<Win32FormPeer&>(Form1->Peer()).Handle() : nullptr; }

HWND WindowOf(const TControl* control) {
  return dynamic_cast<Win32ControlPeer&>(control->Peer()).Handle();
}

HWND FindOwnedDialog(HWND owner) {
  std::pair<HWND, HWND> search{owner, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&search));
  return search.second;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return text;
}
