// A form's window built from a description of its own, apart from the program's window.

#include <gtest/gtest.h>

#include <vector>

#include "RunningProgram.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

// A window whose controls are made in another order than their tab order.
class ShuffledForm : public TForm {
 public:
  explicit ShuffledForm(TApplication& Owner);
  TEdit* Third = nullptr;
  TButton* First = nullptr;
  TLabel* Label = nullptr;
  TComboBox* Second = nullptr;
};

// clang-format off
const TFormDesign<ShuffledForm> kShuffledDesign = {
  {"Tab order", 10, 10, 200, 200},
  {
    {COMPONENT(ShuffledForm, Third),   8,  8,   100,  21,  "",       {},     true,  2,   nullptr},
    {COMPONENT(ShuffledForm, First),   8,  40,  100,  25,  "First",  {},     true,  0,   nullptr},
    {COMPONENT(ShuffledForm, Label),   8,  70,  40,   13,  "Label",  {},     true,  -1,  nullptr},
    {COMPONENT(ShuffledForm, Second),  8,  90,  100,  21,  "",       {"a"},  true,  1,   nullptr},
  },
};
// clang-format on

ShuffledForm::ShuffledForm(TApplication& Owner) : TForm(Owner, kShuffledDesign) {
  CreateComponents(*this, kShuffledDesign);
}

// The dialog manager walks the children in z-order; the form must put them there in the
// designed tab order even where that differs from the order of creation.
TEST(Win32FormPeerTest, TabFollowsTheDesignedOrderNotTheCreationOrder) {
  TestPlatform platform;
  TApplication application(platform);
  ShuffledForm form(application);
  const HWND window = GetParent(WindowOf(form.First));
  std::vector<HWND> walk;
  for (HWND at = GetNextDlgTabItem(window, nullptr, FALSE); at && walk.size() < 4;
       at = GetNextDlgTabItem(window, at, FALSE)) {
    walk.push_back(at);
  }
  EXPECT_EQ(walk, (std::vector<HWND>{WindowOf(form.First), WindowOf(form.Second),
                                     WindowOf(form.Third), WindowOf(form.First)}));
}

class CountingForm : public TForm {
 public:
  explicit CountingForm(TApplication& Owner);
  void ListChanged(TObject*) { ++Changes; }
  void BoxClicked(TObject*) { ++Clicks; }
  TComboBox* List = nullptr;
  TCheckBox* Box = nullptr;
  int Changes = 0;
  int Clicks = 0;
};

// clang-format off
const TFormDesign<CountingForm> kCountingDesign = {
  {"Events", 10, 10, 200, 100},
  {
    {COMPONENT(CountingForm, List),  8,  8,   100,  21,  "",     {"a", "b"},  true,  0,  &CountingForm::ListChanged},
    {COMPONENT(CountingForm, Box),   8,  40,  17,   17,  "Box",  {},          true,  1,  &CountingForm::BoxClicked},
  },
};
// clang-format on

CountingForm::CountingForm(TApplication& Owner) : TForm(Owner, kCountingDesign) {
  CreateComponents(*this, kCountingDesign);
}

// The real controls report what the user did and nothing that was done from code.
TEST(Win32FormPeerTest, OnlyTheUsersChoicesAndClicksReachTheHandlers) {
  TestPlatform platform;
  TApplication application(platform);
  CountingForm form(application);
  TComboBox& list = *form.List;
  TCheckBox& box = *form.Box;

  list.SetItemIndex(0);
  EXPECT_EQ(form.Changes, 0) << "a choice from code";
  SendMessageW(WindowOf(&list), WM_KEYDOWN, VK_DOWN, 0);  // the user picks the next item
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(list.Text(), "b");
  EXPECT_EQ(form.Changes, 1);

  box.Peer().SetChecked(true);
  EXPECT_EQ(form.Clicks, 0) << "a state set on the widget from code";
  SendMessageW(WindowOf(&box), BM_CLICK, 0, 0);
  EXPECT_FALSE(box.Checked()) << "the user's click has toggled it";
  EXPECT_EQ(form.Clicks, 1);
}

}  // namespace
