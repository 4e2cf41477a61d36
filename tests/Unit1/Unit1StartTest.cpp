// The main window from start-up on: what it shows at the first start, its texts, the
// tab order and the variant switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Form1Window.h"
#include "Zorbal.h"

namespace {

// The whole start-up as the main block runs it, looked at while the loop runs.
TEST(StartUpTest, FirstStartShowsEmptyFieldsFirstItemsAndVariantOn) {
  // Nothing is put into the registry, which is what makes this a first start: the role lists must
  // then stand on item 0.
  testing_support::TestRegistry registry;
  HeadlessPlatform platform;
  bool closed = false;
  // The checks sit in this callback because the window exists only while RunZorbal is running;
  // Form1 is null again afterwards. A failing ASSERT here returns from the lambda alone, leaving
  // closed false, so the check after the run fails as well.
  platform.WhileRunning([&closed](HeadlessFormPeer& window) {
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(window.Caption(), "Zorbal v. 1.3");
    EXPECT_EQ(Form1->Caption(), "Zorbal v. 1.3");
    for (const TEdit* edit :
         {Form1->Edit10, Form1->Edit9, Form1->Edit8, Form1->Edit7, Form1->Edit6, Form1->Edit1,
          Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit11}) {
      EXPECT_EQ(edit->Text(), "") << edit->Name();
    }
    EXPECT_EQ(Form1->ComboBox7->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox7->Text(), "Выполнил:");
    EXPECT_EQ(Form1->ComboBox8->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox8->Text(), "Группа:");
    EXPECT_EQ(Form1->ComboBox10->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox10->Text(), "Проверил:");
    EXPECT_TRUE(Form1->CheckBox1->Checked());
    EXPECT_TRUE(Form1->Edit11->Enabled());
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_TRUE(Form1->Edit10->Focused());
    closed = window.RequestClose();
  });

  EXPECT_EQ(RunZorbal(platform, registry.Api()), 0);
  EXPECT_TRUE(closed);
  EXPECT_EQ(platform.Runs(), 1);
  // The application title ends with a full stop and the window caption above does not; both are
  // compared exactly.
  EXPECT_EQ(platform.Title(), "Zorbal v. 1.3.");
  EXPECT_TRUE(platform.ErrorBoxes().empty());
  EXPECT_EQ(Form1, nullptr) << "the window went with the application";
}

using Form1Test = Form1Window;

TEST_F(Form1Test, LabelsListsAndButtonsShowTheirDesignedTexts) {
  struct Text {
    const TControl* control;
    std::string text;
  };
  const Text labels[] = {
      {Form1->Label1, "Заголовок"},
      {Form1->Label2, "ВУЗ"},
      {Form1->Label3, "Отдел (кафедра)"},
      {Form1->Label4, "Название"},
      {Form1->Label5, "Примечание"},
      {Form1->Label6, "Город"},
      {Form1->Label7, "Год"},
      {Form1->Label8, "Вариант"},
  };
  for (const Text& t : labels) {
    // The table holds plain TControl pointers, so this downcast is unchecked. It is valid because
    // the table lists labels only; another kind of control added there would make it undefined
    // behaviour. The button table below depends on the same rule.
    EXPECT_EQ(static_cast<const TLabel*>(t.control)->Caption(), t.text) << t.control->Name();
  }
  const Text buttons[] = {{Form1->Button3, "Создать"},
                          {Form1->Button4, "Сохранить в HTML"},
                          {Form1->Button5, "Подготовить для печати"}};
  for (const Text& t : buttons) {
    EXPECT_EQ(static_cast<const TButton*>(t.control)->Caption(), t.text) << t.control->Name();
  }
  using Items = std::vector<std::string>;
  // The order matters as much as the texts, because a choice is held as an index: item 1 is the
  // second text in each list.
  EXPECT_EQ(Form1->ComboBox7->Items(), (Items{"Выполнил:", "Выполнила:"}));
  EXPECT_EQ(Form1->ComboBox8->Items(), (Items{"Группа:", "Поток:"}));
  EXPECT_EQ(Form1->ComboBox10->Items(), (Items{"Проверил:", "Проверила:"}));
  EXPECT_EQ(Form1->SaveDialog1->DefaultExt, ".html");
  // The filter alternates description and pattern, and FilterIndex counts the pairs from 1: HTML
  // is 1, PDF is 2 and Word is 3. Reordering the pairs would change which type an index means.
  EXPECT_EQ(Form1->SaveDialog1->Filter,
            "HTML документ|*.html|PDF документ (A4, для печати)|*.pdf|Документ Word|*.docx");
  EXPECT_EQ(Form1->SaveDialog1->FilterIndex, 1);
}

TEST_F(Form1Test, TabVisitsTheFieldsInOrderAndSkipsDisabledButtons) {
  // Records the focused control after each press, starting from wherever the focus is. The
  // starting control is therefore not listed first but appears last, once the round is complete.
  const auto visit = [this](int presses) {
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
      Window().PressTab();
      names.push_back(Window().FocusedControl()->Design().Name);
    }
    return names;
  };
  std::vector<std::string> expected = {
      "Edit9",      "Edit8", "Edit7", "Edit6", "ComboBox7", "Edit1",  "ComboBox8", "Edit2",
      "ComboBox10", "Edit3", "Edit4", "Edit5", "CheckBox1", "Edit11", "Button3",   "Edit10"};
  ASSERT_TRUE(Form1->Edit10->Focused());
  // Sixteen presses make one full round and end on Edit10, so the next visit starts from the same
  // place.
  EXPECT_EQ(visit(16), expected) << "Button4 and Button5 are disabled at the start";

  Form1->Button4->SetEnabled(true);
  Form1->Button5->SetEnabled(true);
  // Edit10 closes the round, so it comes off, the two enabled buttons go in after Button3, and
  // Edit10 goes back on the end: 16 - 1 + 3 = 18 presses.
  expected.pop_back();
  expected.insert(expected.end(), {"Button4", "Button5", "Edit10"});
  EXPECT_EQ(visit(18), expected);
}

TEST_F(Form1Test, UntickingTheVariantDisablesItsFieldAndKeepsTheText) {
  ASSERT_TRUE(User(*Form1->Edit11).Type("7"));
  ASSERT_TRUE(User(*Form1->CheckBox1).Click());
  EXPECT_FALSE(Form1->CheckBox1->Checked());
  EXPECT_FALSE(Form1->Edit11->Enabled());
  EXPECT_EQ(Form1->Edit11->Text(), "7");
  EXPECT_FALSE(User(*Form1->Edit11).Type("8")) << "a disabled field takes no typing";

  ASSERT_TRUE(User(*Form1->CheckBox1).Click());
  EXPECT_TRUE(Form1->Edit11->Enabled());
  // Still the first text: neither the two clicks on the switch nor the refused typing wrote to the
  // field.
  EXPECT_EQ(Form1->Edit11->Text(), "7");
}

// Everything a control shows, for comparing the window before and after an action.
std::vector<std::string> Snapshot() {
  std::vector<std::string> state;
  for (const HeadlessControlPeer* control : HeadlessPeer(*Form1).Controls()) {
    // One string per control, in the order of Controls(), so two snapshots can be compared index
    // by index. The name comes first and is closed by a bar, which lets a caller find a control's
    // entry by prefix; the flags come out as 1 or 0.
    state.push_back(std::string(control->Design().Name) + "|" + control->Text() + "|" +
                    std::to_string(control->Enabled()) + "|" +
                    std::to_string(control->ItemIndex()) + "|" +
                    std::to_string(control->Checked()));
  }
  return state;
}

TEST_F(Form1Test, ClickingTheVariantLabelLeavesTheBox) {
  const auto before = Snapshot();
  // The click reports that nothing took it, and the snapshots then confirm that neither the check
  // box nor the variant field moved.
  EXPECT_FALSE(User(*Form1->Label8).Click());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Form1Test, ChoosingAnotherListItemChangesNothingElse) {
  struct Case {
    // A pointer to member names the list without needing a window, and is resolved against the
    // live Form1 inside the loop.
    TComboBox* TForm1::*list;
    const char* text;
  };
  const Case cases[] = {{&TForm1::ComboBox7, "Выполнила:"},
                        {&TForm1::ComboBox8, "Поток:"},
                        {&TForm1::ComboBox10, "Проверила:"}};
  for (const Case& c : cases) {
    TComboBox& list = *(Form1->*c.list);
    SCOPED_TRACE(list.Name());
    // Taken afresh in each pass because earlier choices stay: by the third pass ComboBox7 and
    // ComboBox8 already show their second items.
    auto before = Snapshot();
    ASSERT_TRUE(User(list).ChooseItem(1));
    EXPECT_EQ(list.Text(), c.text);
    auto after = Snapshot();
    for (std::size_t i = 0; i < before.size(); ++i) {
      // Skips the list that was meant to change. The bar keeps the match to the whole name:
      // without it, a prefix such as "ComboBox1" would also match "ComboBox10".
      if (before[i].rfind(list.Name() + "|", 0) == 0) continue;
      EXPECT_EQ(after[i], before[i]);
    }
  }
  EXPECT_TRUE(platform.ErrorBoxes().empty());
}

// For a screen reader, each field beside a role list is named by the item the list shows,
// through every change, and the check box by the label beside it. What the window shows
// stays as designed: the box keeps its caption, which its width hides.
TEST_F(Form1Test, ScreenReaderNamesFollowTheRoleListsAndTheVariantLabel) {
  struct Case {
    TComboBox* TForm1::*list;
    TEdit* TForm1::*field;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{&TForm1::ComboBox7, &TForm1::Edit1, "Выполнил:", "Выполнила:"},
                        {&TForm1::ComboBox8, &TForm1::Edit2, "Группа:", "Поток:"},
                        {&TForm1::ComboBox10, &TForm1::Edit3, "Проверил:", "Проверила:"}};
  for (const Case& c : cases) {
    TComboBox& list = *(Form1->*c.list);
    const HeadlessControlPeer& field = User(*(Form1->*c.field));
    SCOPED_TRACE(list.Name());
    EXPECT_EQ(field.AccessibleName(), c.first);
    ASSERT_TRUE(User(list).ChooseItem(1));
    EXPECT_EQ(field.AccessibleName(), c.second) << "after the user's choice";
    // Goes back to item 0 without a user action, so the field's name has to follow a change made
    // by code as well as one made by picking, and in both directions.
    list.SetItemIndex(0);
    EXPECT_EQ(field.AccessibleName(), c.first) << "after a choice from code";
    EXPECT_EQ(User(list).AccessibleName(), "") << "the list itself is named by the toolkit";
  }
  EXPECT_EQ(User(*Form1->CheckBox1).AccessibleName(), "Вариант");
  EXPECT_EQ(User(*Form1->CheckBox1).Text(), "CheckBox1");
  // Fields named by their labels are the toolkit's business, as the list is.
  for (const TEdit* edit : {Form1->Edit10, Form1->Edit4, Form1->Edit11})
    EXPECT_EQ(User(*edit).AccessibleName(), "") << edit->Name();
}

// The stored choices of the last run name the fields from the start.
TEST(ScreenReaderNamesTest, TheStoredChoicesNameTheRoleFields) {
  testing_support::TestRegistry registry;
  // The explicit length is needed because a string built from the literal alone would stop at the
  // first zero byte. The four bytes are the number 1 as a little-endian DWORD, the index of each
  // list's second item.
  const std::string one("\x01\0\0\0", 4);
  for (const char* name : {"sex-student", "type-group", "sex-prepod"})
    registry.Put(SettingsKey, name, kRegDword, one);
  testing_support::HeadlessDriver driver(registry.Api());
  // The values are stored before the start, and no item is chosen afterwards, so the names checked
  // below can come only from the stored choices.
  driver.Start("Zorbal v. 1.3.", Form1);
  EXPECT_EQ(driver.User(*Form1->Edit1).AccessibleName(), "Выполнила:");
  EXPECT_EQ(driver.User(*Form1->Edit2).AccessibleName(), "Поток:");
  EXPECT_EQ(driver.User(*Form1->Edit3).AccessibleName(), "Проверила:");
}

}  // namespace
