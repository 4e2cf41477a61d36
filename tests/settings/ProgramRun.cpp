#include "settings/ProgramRun.h"

#include <gtest/gtest.h>

#include "Zorbal.h"
#include "support/ErrorTexts.h"

namespace testing_support {

HeadlessControlPeer& Session::Control(const std::string& name) {
  HeadlessControlPeer* control = Window.Find(name);
  if (!control) throw std::logic_error("the window has no control " + name);
  return *control;
}

void Session::Type(const std::string& edit, const std::string& text) {
  EXPECT_TRUE(Control(edit).Type(text)) << edit << " did not take the typing";
}

void Session::Choose(const std::string& list, int index) {
  EXPECT_TRUE(Control(list).ChooseItem(index)) << list << " did not take item " << index;
}

void Session::Click(const std::string& control) {
  EXPECT_TRUE(Control(control).Click()) << control << " did not take the click";
}

std::vector<std::string> Session::Errors() const { return ErrorTexts(Platform); }

RunOutcome RunProgram(RegistryApi& registry, const std::function<void(Session&)>& user) {
  HeadlessPlatform platform(registry);
  bool closed = false;
  platform.WhileRunning([&](HeadlessFormPeer& window) {
    Session session(platform, window);
    if (user) user(session);
    closed = window.Closed();
  });
  const int exitCode = RunZorbal(platform);
  return {exitCode, closed, ErrorTexts(platform)};
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace testing_support
