/*
 * Checks that a system library is loaded and its functions found through `Get`, and that each
 * failure arrives as an `Exception` whose message names the library, plus the function when that
 * is missing.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/SystemLibrary.h"

namespace {

// Returns "(none)" when `Get` succeeds, so an unexpected success fails the text comparison instead
// of passing unnoticed.
std::string FailureOf(SystemLibrary& library, const char* function) {
  try {
    (void)library.Get<void()>(function);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(none)";
}

TEST(SystemLibrary, GivesAFunctionOfTheSystemFolderLoadedAtItsFirstUse) {
  SystemLibrary kernel(L"kernel32.dll");
  const auto tickCount = kernel.Get<decltype(GetTickCount)>("GetTickCount");
  ASSERT_NE(tickCount, nullptr);
  EXPECT_NE(tickCount(), 0u);
}

TEST(SystemLibrary, NamesWhatCannotBeHad) {
  // Constructing with a missing name must not throw; the failure belongs to the first `Get`.
  SystemLibrary missing(L"zorbal-no-such-library.dll");
  EXPECT_EQ(FailureOf(missing, "Anything"), "Cannot load zorbal-no-such-library.dll, error 126");
  // Asked again, it tries again, and fails the same way.
  EXPECT_EQ(FailureOf(missing, "Anything"), "Cannot load zorbal-no-such-library.dll, error 126");
  SystemLibrary shell(L"shell32.dll");
  EXPECT_EQ(FailureOf(shell, "NoSuchFunction"), "Cannot find NoSuchFunction in shell32.dll");
}

}  // namespace
