/*
 * Runs the program once with a test's callback as its user and gathers the outcome.
 */
#include "settings/ProgramRun.h"

#include "Zorbal.h"

namespace testing_support {

RunOutcome RunProgram(RegistryApi& registry, const std::function<void(Session&)>& user) {
  Session session(registry);
  bool closed = false;
  const int exitCode = session.Run(RunZorbal, [&] {
    if (user) user(session);
    closed = session.Window().Closed();
  });
  return {exitCode, closed, session.Errors()};
}

// With no line break, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace testing_support
