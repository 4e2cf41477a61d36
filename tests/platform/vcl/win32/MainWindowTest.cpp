// The real main window: its frame, place and owner, its font and controls, the focus,
// the tab order and the keys the dialog manager handles.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "RunningProgram.h"
#include "Unit1.h"
#include "platform/rtl/Utf16.h"
#include "support/TempDir.h"
// oleacc.h builds on the types of windows.h.
#include <initguid.h>
#include <oleacc.h>

namespace {

using testing_support::CurrentDirectory;
using testing_support::TempDir;

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// The form as designed, in the client area's coordinates: written here, not taken from
// the program's own table, so that a wrong place there is seen. Read while Form1 exists.
struct DesignedBox {
  const TControl* control;
  int left, top, width, height;
};
std::vector<DesignedBox> DesignedBoxes() {
  const TForm1& form = *Form1;
  return {
      {form.Label1, 8, 16, 54, 13},      {form.Edit10, 120, 16, 433, 21},
      {form.Label2, 8, 48, 22, 13},      {form.Edit9, 120, 48, 433, 21},
      {form.Label3, 8, 80, 84, 13},      {form.Edit8, 120, 80, 433, 21},
      {form.Label4, 8, 112, 50, 13},     {form.Edit7, 120, 112, 433, 21},
      {form.Label5, 8, 144, 63, 13},     {form.Edit6, 120, 144, 433, 21},
      {form.ComboBox7, 8, 176, 97, 21},  {form.Edit1, 120, 176, 433, 21},
      {form.ComboBox8, 8, 208, 97, 21},  {form.Edit2, 120, 208, 433, 21},
      {form.ComboBox10, 8, 240, 97, 21}, {form.Edit3, 120, 240, 433, 21},
      {form.Label6, 8, 272, 30, 13},     {form.Edit4, 120, 272, 433, 21},
      {form.Label7, 8, 304, 18, 13},     {form.Edit5, 120, 304, 433, 21},
      {form.CheckBox1, 8, 336, 17, 17},  {form.Label8, 40, 336, 42, 13},
      {form.Edit11, 120, 336, 433, 21},  {form.Button3, 8, 368, 177, 25},
      {form.Button4, 192, 368, 177, 25}, {form.Button5, 376, 368, 177, 25},
  };
}

class MainWindowTest : public testing::Test {
 protected:
  TempDir folder_;
  CurrentDirectory inFolder_{folder_.path()};
  TestPlatform platform_;
};

TEST_F(MainWindowTest, OpensAtItsDesignedPlaceWithAFixedFrameOwnedByTheApplicationWindow) {
  const int exitCode = PlayWithProgram(
      platform_, {[this] {
        const HWND main = MainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(TextOf(main), L"Zorbal v. 1.3");

        RECT client{};
        GetClientRect(main, &client);
        EXPECT_EQ(client.right - client.left, 565);
        EXPECT_EQ(client.bottom - client.top, 399);
        RECT frame{};
        GetWindowRect(main, &frame);
        EXPECT_EQ(frame.left, 192);
        EXPECT_EQ(frame.top, 117);
        // The client area lies inside that frame, where the system's borders put it.
        RECT expected{0, 0, 565, 399};
        AdjustWindowRectEx(&expected, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)));
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        EXPECT_EQ(origin.x, 192 - expected.left);
        EXPECT_EQ(origin.y, 117 - expected.top);

        const auto style = static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE));
        EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_TRUE(style & WS_MINIMIZEBOX);
        EXPECT_FALSE(style & WS_MAXIMIZEBOX);
        EXPECT_FALSE(style & WS_THICKFRAME);
        EXPECT_TRUE(IsWindowVisible(main));

        // The taskbar button is the application window's: it carries the title with the full
        // stop, has no area of its own, and the main window asks for no button of its own.
        const HWND owner = GetWindow(main, GW_OWNER);
        EXPECT_EQ(owner, platform_.ApplicationHandle());
        EXPECT_EQ(TextOf(owner), L"Zorbal v. 1.3.");
        EXPECT_TRUE(IsWindowVisible(owner));
        EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
        EXPECT_FALSE(GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        RECT ownerFrame{};
        GetWindowRect(owner, &ownerFrame);
        EXPECT_TRUE(IsRectEmpty(&ownerFrame));

        EXPECT_NE(GetClassLongPtrW(main, GCLP_HICON), 0u) << "the window shows the program's icon";
        // The class names a VCL program registers: scripts and tools find the window by them.
        EXPECT_EQ(ClassOf(main), L"TForm1");
        EXPECT_EQ(ClassOf(owner), L"TApplication");
      }});
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(platform_.Errors.empty());
}

// The design's font is asked for by its Cyrillic character set: whichever face the system
// gives for it must have the Russian letters, or the labels draw as black bars.
TEST_F(MainWindowTest, EveryControlHasTheDesignedFontWithCyrillicLetters) {
  PlayWithProgram(platform_, {[] {
                    for (const TControl* control : {static_cast<const TControl*>(Form1->Label1),
                                                    static_cast<const TControl*>(Form1->Edit10),
                                                    static_cast<const TControl*>(Form1->ComboBox7),
                                                    static_cast<const TControl*>(Form1->CheckBox1),
                                                    static_cast<const TControl*>(Form1->Button3)}) {
                      SCOPED_TRACE(control->Name());
                      const auto font = reinterpret_cast<HFONT>(
                          SendMessageW(WindowOf(control), WM_GETFONT, 0, 0));
                      ASSERT_NE(font, nullptr);
                      LOGFONTW asked{};
                      GetObjectW(font, sizeof asked, &asked);
                      EXPECT_STREQ(asked.lfFaceName, L"MS Sans Serif");
                      EXPECT_EQ(asked.lfHeight, -11) << "8 points at 96 pixels per inch";

                      HDC dc = GetDC(WindowOf(control));
                      HGDIOBJ previous = SelectObject(dc, font);
                      TEXTMETRICW metrics{};
                      GetTextMetricsW(dc, &metrics);
                      EXPECT_EQ(metrics.tmCharSet, RUSSIAN_CHARSET);
                      SelectObject(dc, previous);
                      ReleaseDC(WindowOf(control), dc);
                    }
                  }});
}

// Where this system's font is wider than the designed one, a label grows from its corner
// instead of losing letters; every other control keeps its designed box.
TEST_F(MainWindowTest, ControlsSitWhereDesignedAndNoLabelIsClipped) {
  PlayWithProgram(
      platform_, {[] {
        const HWND main = MainWindow();
        // Every control of the form is in the table, and only those.
        std::size_t controls = 0;
        for (const TComponentDesign& row : Form1Design.Components)
          if (row.Kind != ComponentKind::SaveDialog) ++controls;
        const std::vector<DesignedBox> designedBoxes = DesignedBoxes();
        EXPECT_EQ(controls, designedBoxes.size());
        for (const DesignedBox& designed : designedBoxes) {
          ASSERT_NE(designed.control, nullptr);
          SCOPED_TRACE(designed.control->Name());
          const HWND hwnd = WindowOf(designed.control);
          RECT box{};
          GetWindowRect(hwnd, &box);
          MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&box), 2);
          EXPECT_EQ(box.left, designed.left);
          EXPECT_EQ(box.top, designed.top);
          if (ClassOf(hwnd) == L"Static") {
            HDC dc = GetDC(hwnd);
            HGDIOBJ previous =
                SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
            const std::wstring text = TextOf(hwnd);
            SIZE needed{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &needed);
            SelectObject(dc, previous);
            ReleaseDC(hwnd, dc);
            EXPECT_GE(box.right - box.left, needed.cx);
            EXPECT_GE(box.bottom - box.top, needed.cy);
            EXPECT_GE(box.right - box.left, designed.width);
          } else {
            EXPECT_EQ(box.right - box.left, designed.width);
            EXPECT_EQ(box.bottom - box.top, designed.height) << "a list's closed box included";
          }
        }
      }});
}

TEST_F(MainWindowTest, ControlsHaveTheirKindsStylesAndTexts) {
  PlayWithProgram(
      platform_, {[] {
        const auto styleOf = [](const TControl* control) {
          return static_cast<DWORD>(GetWindowLongW(WindowOf(control), GWL_STYLE));
        };
        EXPECT_EQ(styleOf(Form1->ComboBox7) & 0x3, static_cast<DWORD>(CBS_DROPDOWNLIST));
        EXPECT_EQ(SendMessageW(WindowOf(Form1->ComboBox7), CB_GETITEMHEIGHT, 0, 0), 13);
        EXPECT_EQ(SendMessageW(WindowOf(Form1->ComboBox7), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(styleOf(Form1->CheckBox1) & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
        for (const TButton* button : {Form1->Button3, Form1->Button4, Form1->Button5}) {
          EXPECT_EQ(styleOf(button) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON))
              << "never a default button";
        }
        EXPECT_TRUE(styleOf(Form1->Edit10) & ES_AUTOHSCROLL);
        EXPECT_FALSE(styleOf(Form1->Edit10) & ES_MULTILINE);
        EXPECT_EQ(TextOf(WindowOf(Form1->Button5)), L"Подготовить для печати");
        EXPECT_EQ(TextOf(WindowOf(Form1->Label3)), L"Отдел (кафедра)");
      }});
}

// A screen reader names an edit box that has no name of its own by the static text right
// before it in the window order: each label stands there, in front of its edit box.
TEST_F(MainWindowTest, EachLabelDirectlyPrecedesTheEditBoxItNames) {
  PlayWithProgram(platform_, {[] {
                    const std::pair<const TControl*, const TControl*> pairs[] = {
                        {Form1->Label1, Form1->Edit10}, {Form1->Label2, Form1->Edit9},
                        {Form1->Label3, Form1->Edit8},  {Form1->Label4, Form1->Edit7},
                        {Form1->Label5, Form1->Edit6},  {Form1->Label6, Form1->Edit4},
                        {Form1->Label7, Form1->Edit5},  {Form1->Label8, Form1->Edit11},
                    };
                    for (const auto& [label, edit] : pairs) {
                      SCOPED_TRACE(Narrow(TextOf(WindowOf(label))));
                      const HWND before = GetWindow(WindowOf(edit), GW_HWNDPREV);
                      EXPECT_EQ(before, WindowOf(label));
                      wchar_t className[32] = {};
                      GetClassNameW(before, className, 32);
                      EXPECT_STREQ(className, L"Static");
                    }
                  }});
}

// The name a screen reader gets for a control's window: its client object's, as Windows
// gives it from the annotations its windows carry. Empty when there is none to be had.
std::wstring AccessibleNameOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))))
    return {};
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name)
    text.assign(name, SysStringLen(name));
  SysFreeString(name);
  accessible->Release();
  return text;
}

// Whether this system's accessibility gives the names that annotations set. Windows does;
// Wine 8 does not (its SetHwndPropStr is a stub, and its client objects name an edit box
// by the nearest static text before it), so there the names cannot be read back.
bool AnnotationsAreRead(HWND parent) {
  const HWND probe = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  bool read = false;
  IAccPropServices* services = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                             L"probe");
    read = AccessibleNameOf(probe) == L"probe";
    services->Release();
  }
  DestroyWindow(probe);
  return read;
}

// For a screen reader, each field beside a role list is named by the item the list shows,
// also after the user has chosen another, and the check box by the label beside it. The
// windows' own texts stay as designed.
TEST_F(MainWindowTest, ScreenReaderNamesTheRoleFieldsByTheirListsAndTheBoxByItsLabel) {
  bool annotationsRead = false;
  const Step firstLook = [&annotationsRead] {
    EXPECT_EQ(TextOf(WindowOf(Form1->CheckBox1)), L"CheckBox1");
    EXPECT_EQ(TextOf(WindowOf(Form1->Edit1)), L"");
    annotationsRead = AnnotationsAreRead(MainWindow());
    if (annotationsRead) {
      EXPECT_EQ(AccessibleNameOf(WindowOf(Form1->Edit1)), L"Выполнил:");
      EXPECT_EQ(AccessibleNameOf(WindowOf(Form1->Edit2)), L"Группа:");
      EXPECT_EQ(AccessibleNameOf(WindowOf(Form1->Edit3)), L"Проверил:");
      EXPECT_EQ(AccessibleNameOf(WindowOf(Form1->CheckBox1)), L"Вариант");
    }
    // The user picks the second item of the group list from the keyboard.
    SetFocus(WindowOf(Form1->ComboBox8));
    SendMessageW(WindowOf(Form1->ComboBox8), WM_KEYDOWN, VK_DOWN, 0);
  };
  const Step afterTheChoice = [&annotationsRead] {
    EXPECT_EQ(Form1->ComboBox8->Text(), "Поток:");
    if (annotationsRead) {
      EXPECT_EQ(AccessibleNameOf(WindowOf(Form1->Edit2)), L"Поток:");
    }
  };
  PlayWithProgram(platform_, {firstLook, afterTheChoice});
  if (!annotationsRead) GTEST_SKIP() << "this system's accessibility does not read annotations";
}

// What the user types is not cut at the edit control's default limit of 32767 characters.
TEST_F(MainWindowTest, AnEditBoxTakesTextBeyondTheDefaultLimit) {
  PlayWithProgram(platform_, {[] {
                    const std::wstring typed(40000, L'ж');
                    SendMessageW(WindowOf(Form1->Edit7), EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(typed.c_str()));
                    EXPECT_EQ(Form1->Edit7->Text(), Narrow(typed));
                  }});
}

// Minimising goes through the application window, which holds the taskbar button: the
// form hides with it and comes back when the button restores it.
TEST_F(MainWindowTest, MinimisesWithTheTaskbarButtonAndComesBack) {
  PlayWithProgram(platform_, {
                                 [] { SendMessageW(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
                                 [this] {
                                   EXPECT_TRUE(IsIconic(platform_.ApplicationHandle()));
                                   EXPECT_FALSE(IsWindowVisible(MainWindow()));
                                   SendMessageW(platform_.ApplicationHandle(), WM_SYSCOMMAND,
                                                SC_RESTORE, 0);
                                 },
                                 [this] {
                                   EXPECT_FALSE(IsIconic(platform_.ApplicationHandle()));
                                   EXPECT_TRUE(IsWindowVisible(MainWindow()));
                                   EXPECT_FALSE(IsIconic(MainWindow()));
                                 },
                             });
}

std::vector<std::wstring> TabWalkFromEdit10() {
  const HWND main = MainWindow();
  const HWND first = WindowOf(Form1->Edit10);
  std::vector<std::wstring> names;
  for (HWND at = GetNextDlgTabItem(main, first, FALSE); at && at != first && names.size() < 40;
       at = GetNextDlgTabItem(main, at, FALSE)) {
    std::wstring name = L"?";
    for (const DesignedBox& designed : DesignedBoxes()) {
      if (WindowOf(designed.control) == at) name = Widen(designed.control->Name());
    }
    names.push_back(name);
  }
  return names;
}

TEST_F(MainWindowTest, TabVisitsTheControlsInDesignedOrderAndSkipsDisabledOnes) {
  const std::vector<std::wstring> all = {
      L"Edit9",     L"Edit8",  L"Edit7",      L"Edit6",   L"ComboBox7", L"Edit1",
      L"ComboBox8", L"Edit2",  L"ComboBox10", L"Edit3",   L"Edit4",     L"Edit5",
      L"CheckBox1", L"Edit11", L"Button3",    L"Button4", L"Button5"};
  PlayWithProgram(platform_, {[&all] {
                    // At the start "Сохранить в HTML" and "Подготовить для печати" are off.
                    EXPECT_EQ(TabWalkFromEdit10(),
                              std::vector<std::wstring>(all.begin(), all.end() - 2));
                    Form1->Button4->SetEnabled(true);
                    Form1->Button5->SetEnabled(true);
                    EXPECT_EQ(TabWalkFromEdit10(), all);
                    Form1->CheckBox1->SetChecked(false);
                    std::vector<std::wstring> withoutVariant = all;
                    std::erase(withoutVariant, L"Edit11");
                    EXPECT_EQ(TabWalkFromEdit10(), withoutVariant);
                  }});
}

void Press(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// The keys go through the program's own message loop, as typed ones do.
TEST_F(MainWindowTest, StartsInEdit10AndTabMovesOnWhileEnterAndEscDoNothing) {
  bool enterAndEscDone = false;
  PlayWithProgram(platform_,
                  {
                      [] {
                        EXPECT_EQ(GetFocus(), WindowOf(Form1->Edit10));
                        Form1->Edit10->SetText("Отчёт");
                        Press(WindowOf(Form1->Edit10), VK_RETURN);
                        Press(WindowOf(Form1->Edit10), VK_ESCAPE);
                      },
                      [this, &enterAndEscDone] {
                        EXPECT_TRUE(IsWindow(MainWindow())) << "Esc does not close the window";
                        EXPECT_EQ(GetFocus(), WindowOf(Form1->Edit10));
                        EXPECT_EQ(Form1->Edit10->Text(), "Отчёт");
                        EXPECT_FALSE(std::filesystem::exists(folder_.path() / "temp.html"))
                            << "Enter started no command";
                        enterAndEscDone = true;
                        Press(GetFocus(), VK_TAB);
                      },
                      [] { EXPECT_EQ(GetFocus(), WindowOf(Form1->Edit9)); },
                  });
  EXPECT_TRUE(enterAndEscDone);
  EXPECT_TRUE(platform_.Opened.empty());
}

TEST_F(MainWindowTest, EnterOnAFocusedButtonPressesIt) {
  PlayWithProgram(platform_,
                  {
                      [] {
                        SetFocus(WindowOf(Form1->Button3));
                        Press(WindowOf(Form1->Button3), VK_RETURN);
                      },
                      [this] {
                        EXPECT_TRUE(std::filesystem::exists(folder_.path() / "temp.html"));
                        EXPECT_TRUE(Form1->Button4->Enabled());
                      },
                  });
}

}  // namespace
