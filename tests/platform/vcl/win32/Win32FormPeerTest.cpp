// A form's window built from a description of its own, apart from the program's window.

#include <gtest/gtest.h>

#include <vector>

#include "RunningProgram.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

// The dialog manager walks the children in z-order; the form must put them there in the
// designed tab order even where that differs from the order of creation.
TEST(Win32FormPeerTest, TabFollowsTheDesignedOrderNotTheCreationOrder) {
  const TFormDesign design = {
      "Tab order",
      10,
      10,
      200,
      200,
      {
          {"Third", nullptr, ComponentKind::Edit, 8, 8, 100, 21, "", {}, true, 2, nullptr},
          {"First",
           nullptr,
           ComponentKind::Button,
           8,
           40,
           100,
           25,
           "First",
           {},
           true,
           0,
           nullptr,
           nullptr},
          {"Label",
           nullptr,
           ComponentKind::Label,
           8,
           70,
           40,
           13,
           "Label",
           {},
           true,
           -1,
           nullptr,
           nullptr},
          {"Second",
           nullptr,
           ComponentKind::ComboBox,
           8,
           90,
           100,
           21,
           "",
           {"a"},
           true,
           1,
           nullptr,
           nullptr},
      }};
  TestPlatform platform;
  TApplication application(platform);
  TForm form(&application, design);
  const auto windowOf = [&form](const char* name) {
    return WindowOf(dynamic_cast<const TControl*>(form.FindComponent(name)));
  };
  const HWND window = GetParent(windowOf("First"));
  std::vector<HWND> walk;
  for (HWND at = GetNextDlgTabItem(window, nullptr, FALSE); at && walk.size() < 4;
       at = GetNextDlgTabItem(window, at, FALSE)) {
    walk.push_back(at);
  }
  EXPECT_EQ(walk, (std::vector<HWND>{windowOf("First"), windowOf("Second"), windowOf("Third"),
                                     windowOf("First")}));
}

class CountingForm : public TForm {
 public:
  using TForm::TForm;
  void ListChanged(TObject*) { ++Changes; }
  void BoxClicked(TObject*) { ++Clicks; }
  int Changes = 0;
  int Clicks = 0;
};

// The real controls report what the user did and nothing that was done from code.
TEST(Win32FormPeerTest, OnlyTheUsersChoicesAndClicksReachTheHandlers) {
  const TFormDesign design = {"Events",
                              10,
                              10,
                              200,
                              100,
                              {
                                  {"List",
                                   nullptr,
                                   ComponentKind::ComboBox,
                                   8,
                                   8,
                                   100,
                                   21,
                                   "",
                                   {"a", "b"},
                                   true,
                                   0,
                                   FormHandler(&CountingForm::ListChanged),
                                   nullptr},
                                  {"Box",
                                   nullptr,
                                   ComponentKind::CheckBox,
                                   8,
                                   40,
                                   17,
                                   17,
                                   "Box",
                                   {},
                                   true,
                                   1,
                                   FormHandler(&CountingForm::BoxClicked),
                                   nullptr},
                              }};
  TestPlatform platform;
  TApplication application(platform);
  CountingForm form(&application, design);
  auto& list = dynamic_cast<TComboBox&>(*form.FindComponent("List"));
  auto& box = dynamic_cast<TCheckBox&>(*form.FindComponent("Box"));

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
