// The rules of the standard controls, the same over every toolkit: what a change from
// code does, what the user's change does, and where a handler's failure ends up.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestForm.h"
#include "platform/rtl/Exception.h"

namespace {

TEST(ComboBoxTest, ItemIndexOutsideTheItemsLeavesNoItemChosen) {
  TestWindow w;
  struct Case {
    int set;
    int reads;
    const char* text;
  };
  // With three items the valid indexes are 0 to 2, so 3 is the first one past the end. Valid
  // choices stand before 3 and -5, so those two must clear an existing choice, while -1 and 99
  // meet a box that is already empty.
  const Case cases[] = {{0, 0, "One"}, {2, 2, "Three"}, {3, -1, ""}, {1, 1, "Two"},
                        {-5, -1, ""},  {-1, -1, ""},    {99, -1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    w.form->ComboBox1->SetItemIndex(c.set);
    EXPECT_EQ(w.form->ComboBox1->ItemIndex(), c.reads);
    EXPECT_EQ(w.form->ComboBox1->Text(), c.text);
    // The user's side must agree with the component, or the window would show another item than
    // the code reads.
    EXPECT_EQ(w.User(*w.form->ComboBox1).ItemIndex(), c.reads);
  }
  EXPECT_EQ(w.form->Changes, 0) << "a choice made from code raises no change";
}

TEST(ComboBoxTest, UsersChoiceRaisesChange) {
  TestWindow w;
  // This choice from code counts no change, so the single change expected below comes from the
  // user's choice alone.
  w.form->ComboBox1->SetItemIndex(0);
  ASSERT_TRUE(w.User(*w.form->ComboBox1).ChooseItem(2));
  EXPECT_EQ(w.form->Changes, 1);
  EXPECT_EQ(w.form->ComboBox1->ItemIndex(), 2);
  EXPECT_EQ(w.form->ComboBox1->Text(), "Three");
  EXPECT_TRUE(w.platform.ErrorBoxes().empty());
}

TEST(ComboBoxTest, FailingChangeHandlerIsShownAndTheChoiceStands) {
  TestWindow w;
  w.form->FailInChange = [] { throw Exception("Change failed"); };
  // The choice still counts as made although its handler throws: the exception ends in an error
  // box and neither reaches this call nor undoes the selection.
  EXPECT_TRUE(w.User(*w.form->ComboBox1).ChooseItem(1));
  ASSERT_EQ(w.platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(w.platform.ErrorBoxes()[0].Text, "Change failed.");
  EXPECT_EQ(w.form->ComboBox1->ItemIndex(), 1);
}

// A new state raises the click at once, from code or from the user; the same state
// raises nothing.
TEST(CheckBoxTest, NewStateRaisesClickWithTheNewState) {
  TestWindow w;
  TCheckBox& box = *w.form->CheckBox1;
  struct Step {
    const char* what;
    bool byUser;
    bool checked;  // the state asked for from code; the user toggles
    int clicks;
    bool after;
  };
  // The steps build on each other: `clicks` is a running total and each step starts from the state
  // the last one left. Turning the box on raises the total to 1, asking for on again leaves it at
  // 1, and the user's toggle to off makes it 2. Reordering the rows would break the expected
  // numbers.
  const Step steps[] = {
      {"code: unchanged", false, false, 0, false}, {"code: on", false, true, 1, true},
      {"code: on again", false, true, 1, true},    {"user: off", true, false, 2, false},
      {"user: on", true, true, 3, true},           {"code: off", false, false, 4, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.byUser) {
      EXPECT_TRUE(w.User(box).Click());
    } else {
      box.SetChecked(s.checked);
    }
    EXPECT_EQ(w.form->Clicks, s.clicks);
    EXPECT_EQ(box.Checked(), s.after);
    // Checked after every step, including those that raise no click; there the value recorded
    // earlier, or the initial false, must still match.
    EXPECT_EQ(w.form->CheckedInClick, s.after) << "the handler sees the new state";
  }
}

TEST(CheckBoxTest, FailingClickFromCodeReachesTheCaller) {
  TestWindow w;
  w.form->FailInClick = [] { throw Exception("Click failed"); };
  // The handler runs inside `SetChecked`, so its exception passes straight through to the code
  // that made the change, unlike a click by the user, which ends in an error box.
  EXPECT_THROW(w.form->CheckBox1->SetChecked(true), Exception);
  EXPECT_TRUE(w.form->CheckBox1->Checked()) << "the state changed before the handler ran";
  EXPECT_TRUE(w.platform.ErrorBoxes().empty()) << "showing it is the caller's guard's business";
}

TEST(CheckBoxTest, FailingClickFromTheUserIsShownAndTheToggleStands) {
  TestWindow w;
  w.form->FailInClick = [] { throw Exception("Click failed"); };
  EXPECT_TRUE(w.User(*w.form->CheckBox1).Click());
  ASSERT_EQ(w.platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(w.platform.ErrorBoxes()[0].Text, "Click failed.");
  EXPECT_TRUE(w.form->CheckBox1->Checked());
}

// Derives from neither `Exception` nor `std::exception`, so it carries no message and the handler
// has to fall back on its fixed text.
struct Stray {};

// The standard handler's text for what a handler throws: the message, with a full stop
// when its last byte is above the full stop.
TEST(ExceptionHandlerTest, ErrorBoxShowsTheMessageByTheFullStopRule) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    const char* shown;
  };
  // The full stop is byte 0x2E. An apostrophe is 0x27, below it, so nothing is added; the digit 2
  // is 0x32, so one is. A message ending in a full stop is equal, not above, and stays single. The
  // Cyrillic text ends in byte 0xB0, which is above only when compared as unsigned. An empty
  // message has no last byte and stays empty.
  const Case cases[] = {
      {"ours, ends in an apostrophe", [] { throw Exception("Failed to set data for 'Main'"); },
       "Failed to set data for 'Main'"},
      {"ours, ends in a letter", [] { throw Exception("File access denied"); }, "File access denied."},
      {"ours, ends in a digit", [] { throw EInOutError(32, "I/O error 32"); }, "I/O error 32."},
      {"ours, ends in a full stop", [] { throw Exception("Done."); }, "Done."},
      {"ours, empty", [] { throw Exception(""); }, ""},
      {"ours, Cyrillic", [] { throw Exception("Ошибка"); }, "Ошибка."},
      {"not ours", [] { throw std::runtime_error("bad thing"); }, "bad thing."},
      {"unknown", [] { throw Stray{}; }, "An unknown error occurred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case keeps the count of error boxes at one.
    TestWindow w;
    w.form->FailInButton = c.fail;
    EXPECT_TRUE(w.User(*w.form->Button1).Click());
    ASSERT_EQ(w.platform.ErrorBoxes().size(), 1u);
    EXPECT_EQ(w.platform.ErrorBoxes()[0].Caption, "Test title.");
    EXPECT_EQ(w.platform.ErrorBoxes()[0].Text, c.shown);
    EXPECT_TRUE(w.platform.ErrorBoxes()[0].CaptureCancelled) << "the mouse capture ends first";
  }
}

TEST(ExceptionHandlerTest, LoopGoesOnAfterAFailure) {
  TestWindow w;
  int runs = 0;
  // Only the first run throws; the count reaching 2 proves that the second click got to the
  // handler too.
  w.form->FailInButton = [&runs] {
    if (++runs == 1) throw Exception("First");
  };
  EXPECT_TRUE(w.User(*w.form->Button1).Click());
  EXPECT_TRUE(w.User(*w.form->Button1).Click());
  EXPECT_TRUE(w.User(*w.form->Edit1).Type("still usable"));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(w.platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(w.form->Edit1->Text(), "still usable");
}

TEST(ButtonTest, DisabledButtonTakesNoClick) {
  TestWindow w;
  EXPECT_FALSE(w.form->Button2->Enabled());
  EXPECT_FALSE(w.User(*w.form->Button2).Click());
  w.form->Button2->SetEnabled(true);
  EXPECT_TRUE(w.User(*w.form->Button2).Click());
}

TEST(FormTest, ComponentsHaveTheirDesignedProperties) {
  TestWindow w;
  EXPECT_EQ(w.form->Caption(), "Test window");
  EXPECT_EQ(w.form->Label1->Caption(), "Name");
  EXPECT_EQ(w.form->Button1->Caption(), "Go");
  EXPECT_EQ(w.form->ComboBox1->Items(), (std::vector<std::string>{"One", "Two", "Three"}));
  // -1 means that no item is chosen, although the list is already filled.
  EXPECT_EQ(w.form->ComboBox1->ItemIndex(), -1);
  EXPECT_FALSE(w.form->CheckBox1->Checked());
  EXPECT_EQ(w.form->SaveDialog1->DefaultExt, ".txt");
  EXPECT_EQ(w.form->SaveDialog1->Filter, "Text|*.txt|All|*.*");
  // The filter holds pairs of a name and a pattern, and the index counts pairs from 1, so 2
  // selects "All|*.*".
  EXPECT_EQ(w.form->SaveDialog1->FilterIndex, 2);
  EXPECT_EQ(w.form->SaveDialog1->FileName, "");
}

TEST(FormTest, FailingCreateIsShownAndCreationGoesOn) {
  // The failure has to be planted through this callback, because the form's create handler has
  // already run by the time the constructor returns.
  TestWindow w([](TTestForm& form) { form.FailInCreate = [] { throw Exception("Load failed"); }; });
  ASSERT_EQ(w.platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(w.platform.ErrorBoxes()[0].Text, "Load failed.");
  EXPECT_EQ(w.form->Edit1->Text(), "made") << "what ran before the failure stays";
  EXPECT_TRUE(w.User(*w.form->Button1).Click()) << "the window is usable";
}

TEST(FormTest, CloseQueryArrivesTrueAndDecides) {
  TestWindow w;
  w.form->RefuseClose = true;
  EXPECT_FALSE(w.Window().RequestClose());
  // The handler is handed true and must actively refuse; a handler that does nothing lets the
  // window close.
  EXPECT_TRUE(w.form->CanCloseOnArrival);
  EXPECT_FALSE(w.Window().Closed());

  w.form->RefuseClose = false;
  EXPECT_TRUE(w.Window().RequestClose());
  EXPECT_TRUE(w.Window().Closed());
  EXPECT_TRUE(w.platform.ErrorBoxes().empty());
}

TEST(FormTest, FailingCloseQueryIsShownAndKeepsTheWindowOpen) {
  TestWindow w;
  w.form->FailInClose = [] { throw Exception("Failed to set data for 'Main'"); };
  // A close query that throws counts as a refusal. The message ends in an apostrophe, so the box
  // shows it without an added full stop.
  EXPECT_FALSE(w.Window().RequestClose());
  ASSERT_EQ(w.platform.ErrorBoxes().size(), 1u);
  EXPECT_EQ(w.platform.ErrorBoxes()[0].Text, "Failed to set data for 'Main'");
  EXPECT_FALSE(w.Window().Closed());
  EXPECT_TRUE(w.User(*w.form->Button1).Click()) << "the window is usable";

  w.form->FailInClose = nullptr;
  EXPECT_TRUE(w.Window().RequestClose()) << "a later close asks again";
}

TEST(FormTest, TabVisitsControlsInTabOrderSkippingDisabledOnes) {
  TestWindow w;
  // Dereferences the focused control, so it may be called only while some control has the focus.
  auto focused = [&w] { return std::string(w.Window().FocusedControl()->Design().Name); };
  EXPECT_EQ(focused(), "Edit1");
  std::vector<std::string> visited;
  // Four presses make one full round: three further stops, then back to Edit1 where the focus
  // began. Button2 starts disabled and must not appear among them.
  for (int i = 0; i < 4; ++i) {
    w.Window().PressTab();
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"ComboBox1", "CheckBox1", "Button1", "Edit1"}));
  EXPECT_TRUE(w.form->Edit1->Focused());
}

}  // namespace
