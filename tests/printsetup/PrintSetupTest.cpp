// The browser's page-setup values: what one press leaves in the two keys, and where a
// key or a value that cannot be written stops it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryApi.h"
#include "platform/registry/TRegistry.h"
#include "printsetup/PrintSetup.h"
#include "settings/ProgramRun.h"
#include "support/RefusingRegistry.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

namespace testing_support {
namespace {

constexpr const char* kMain = "software\\Microsoft\\Internet Explorer\\Main";
constexpr const char* kPageSetup = "software\\Microsoft\\Internet Explorer\\PageSetup";

struct Written {
  const char* Key;
  const char* Name;
  std::string Text;
};

const std::vector<Written>& AllWritten() {
  static const std::vector<Written> values = {
      {kMain, "Print_Background", "no"}, {kPageSetup, "footer", ""},
      {kPageSetup, "header", ""},        {kPageSetup, "margin_bottom", "0"},
      {kPageSetup, "margin_left", "0"},  {kPageSetup, "margin_right", "0"},
      {kPageSetup, "margin_top", "0"},
  };
  return values;
}

void ExpectWritten(TestRegistry& registry, const Written& value) {
  const auto stored = registry.Get(value.Key, value.Name);
  ASSERT_TRUE(stored) << value.Name << " is missing";
  EXPECT_EQ(stored->Type, kRegSz) << value.Name;
  EXPECT_EQ(stored->Data, StringData(value.Text)) << value.Name;
}

// The message of the failure a call raises, or "" when it raises none.
std::string FailureOf(RegistryApi& registry) {
  try {
    WritePrintSetup(registry);
  } catch (const ERegistryException& failure) {
    // Only the run-time's message: a backend may add a detail on a line of its own.
    return failure.Message().substr(0, failure.Message().find('\n'));
  }
  return "";
}

TEST(PrintSetup, AFreshProfileGetsBothKeysAndSevenStringValues) {
  TestRegistry registry;
  ASSERT_FALSE(registry.HasKey(kMain));
  ASSERT_FALSE(registry.HasKey(kPageSetup));

  RefusingRegistry counted(registry.Api());
  EXPECT_EQ(FailureOf(counted), "");

  EXPECT_EQ(counted.KeysOpen(), 0);
  const std::vector<std::size_t> sizes = {3, 1, 1, 2, 2, 2, 2};
  for (std::size_t i = 0; i < AllWritten().size(); ++i) {
    ExpectWritten(registry, AllWritten()[i]);
    EXPECT_EQ(registry.Get(AllWritten()[i].Key, AllWritten()[i].Name)->Data.size(), sizes[i]);
  }
}

TEST(PrintSetup, ReplacesValuesOfAnotherTypeOrTextAndLeavesTheOthersAlone) {
  TestRegistry registry;
  registry.PutDword(kPageSetup, "margin_top", 750);
  registry.PutString(kPageSetup, "margin_left", "0.750000");
  registry.PutString(kPageSetup, "header", "&w&bPage &p of &P");
  registry.PutString(kPageSetup, "Shrink_To_Fit", "yes");
  registry.PutString(kMain, "Start Page", "about:blank");

  EXPECT_EQ(FailureOf(registry.Api()), "");
  EXPECT_EQ(FailureOf(registry.Api()), "") << "a second press";

  for (const Written& value : AllWritten()) ExpectWritten(registry, value);
  EXPECT_EQ(registry.Get(kPageSetup, "Shrink_To_Fit"), (RegistryValue{kRegSz, StringData("yes")}));
  EXPECT_EQ(registry.Get(kMain, "Start Page"), (RegistryValue{kRegSz, StringData("about:blank")}));
}

// What a refusing registry does to one press: the message shown, and which values
// were written before it.
struct RefusalCase {
  const char* RefusedKey;    // nullptr for none
  const char* RefusedValue;  // nullptr for none
  const char* Message;
  std::size_t WrittenBefore;  // how many of AllWritten(), in order, are there afterwards
};

class PrintSetupRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(PrintSetupRefused, StopsAtTheFirstValueItCannotWrite) {
  const RefusalCase& c = GetParam();
  TestRegistry registry;
  registry.PutString(kPageSetup, "margin_right", "0.75");
  RefusingRegistry refusing(registry.Api());
  if (c.RefusedKey) refusing.RefuseKey(c.RefusedKey);
  if (c.RefusedValue) refusing.RefuseValue(c.RefusedValue);

  EXPECT_EQ(FailureOf(refusing), c.Message);

  EXPECT_EQ(refusing.KeysOpen(), 0);
  for (std::size_t i = 0; i < AllWritten().size(); ++i) {
    const Written& value = AllWritten()[i];
    SCOPED_TRACE(value.Name);
    if (i < c.WrittenBefore) {
      ExpectWritten(registry, value);
    } else if (std::string(value.Name) == "margin_right") {
      EXPECT_EQ(registry.Get(kPageSetup, value.Name), (RegistryValue{kRegSz, StringData("0.75")}));
    } else {
      EXPECT_FALSE(registry.Get(value.Key, value.Name));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PrintSetupRefused,
    testing::Values(RefusalCase{kMain, nullptr, "Failed to set data for 'Print_Background'", 0},
                    RefusalCase{kPageSetup, nullptr, "Failed to set data for 'footer'", 1},
                    RefusalCase{nullptr, "margin_left", "Failed to set data for 'margin_left'",
                                4}));

// Through the window: the button, pressed twice, shows nothing; a refused press shows
// the message and leaves the window as usable as before. (The PDF that each press goes
// on to make is the stand-in browser's here; the print button's tests look at it.)
TEST(PrintSetupButton, ShowsNothingWhenItWorksAndTheMessageWhenItDoesNot) {
  TempDir folder;
  CurrentDirectory here(folder.path());
  const ScopedEnvironment browser("ZORBAL_BROWSER", StandInBrowser());
  TestRegistry registry;
  RefusingRegistry refusing(registry.Api());

  const RunOutcome run = RunProgram(refusing, [&](Session& s) {
    s.Click("Button3");
    s.Click("Button5");
    s.Click("Button5");
    EXPECT_TRUE(s.Errors().empty());
    for (const Written& value : AllWritten()) ExpectWritten(registry, value);

    refusing.RefuseValue("margin_top");
    s.Click("Button5");
    ASSERT_EQ(s.Errors().size(), 1u);
    EXPECT_EQ(FirstLine(s.Errors()[0]), "Failed to set data for 'margin_top'");
    EXPECT_TRUE(s.Form().Button5->Enabled());
    refusing.AllowEverything();
    s.Click("Button5");
    EXPECT_EQ(s.Errors().size(), 1u);
    EXPECT_TRUE(s.Close());
  });

  EXPECT_TRUE(run.WindowClosed);
  EXPECT_EQ(refusing.KeysOpen(), 0);
  for (const Written& value : AllWritten()) ExpectWritten(registry, value);
}

}  // namespace
}  // namespace testing_support
