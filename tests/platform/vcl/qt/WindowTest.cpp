// The main window as the user meets it: its frame, every control at its designed place
// with its designed text, the keyboard's path through it, and the keys that must do nothing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "StartedWindow.h"
#include "platform/vcl/qt/QtFormWindow.h"

namespace {

// The form as designed: left, top, width, height and the texts (items of a list).
struct DesignedControl {
  const char* name;
  // Compared with the exact class name the widget's meta-object reports, so a subclass with its
  // own Q_OBJECT would fail the row.
  const char* widgetClass;
  int left, top, width, height;
  // A combo box row lists its items in order. The other rows need at least one entry, because the
  // test takes front() of the list.
  QStringList texts;
};

// The name does double duty: it is the test row's tag and the object name by which the widget is
// looked up. Width and height are exact for everything but labels, where they are the least
// allowed.
const DesignedControl kDesign[] = {
    {"Label1", "QLabel", 8, 16, 54, 13, {"Заголовок"}},
    {"Edit10", "QLineEdit", 120, 16, 433, 21, {""}},
    {"Label2", "QLabel", 8, 48, 22, 13, {"ВУЗ"}},
    {"Edit9", "QLineEdit", 120, 48, 433, 21, {""}},
    {"Label3", "QLabel", 8, 80, 84, 13, {"Отдел (кафедра)"}},
    {"Edit8", "QLineEdit", 120, 80, 433, 21, {""}},
    {"Label4", "QLabel", 8, 112, 50, 13, {"Название"}},
    {"Edit7", "QLineEdit", 120, 112, 433, 21, {""}},
    {"Label5", "QLabel", 8, 144, 63, 13, {"Примечание"}},
    {"Edit6", "QLineEdit", 120, 144, 433, 21, {""}},
    {"ComboBox7", "QComboBox", 8, 176, 97, 21, {"Выполнил:", "Выполнила:"}},
    {"Edit1", "QLineEdit", 120, 176, 433, 21, {""}},
    {"ComboBox8", "QComboBox", 8, 208, 97, 21, {"Группа:", "Поток:"}},
    {"Edit2", "QLineEdit", 120, 208, 433, 21, {""}},
    {"ComboBox10", "QComboBox", 8, 240, 97, 21, {"Проверил:", "Проверила:"}},
    {"Edit3", "QLineEdit", 120, 240, 433, 21, {""}},
    {"Label6", "QLabel", 8, 272, 30, 13, {"Город"}},
    {"Edit4", "QLineEdit", 120, 272, 433, 21, {""}},
    {"Label7", "QLabel", 8, 304, 18, 13, {"Год"}},
    {"Edit5", "QLineEdit", 120, 304, 433, 21, {""}},
    {"CheckBox1", "QCheckBox", 8, 336, 17, 17, {"CheckBox1"}},
    {"Label8", "QLabel", 40, 336, 42, 13, {"Вариант"}},
    {"Edit11", "QLineEdit", 120, 336, 433, 21, {""}},
    {"Button3", "QPushButton", 8, 368, 177, 25, {"Создать"}},
    {"Button4", "QPushButton", 192, 368, 177, 25, {"Сохранить в HTML"}},
    {"Button5", "QPushButton", 376, 368, 177, 25, {"Подготовить для печати"}},
};

// The column where the edit boxes start: no label may reach into it.
constexpr int kEditColumn = 120;

QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// A check box is covered by the QAbstractButton branch. A QComboBox matches none of the three
// casts and would give a null string, which is why lists are compared through Items instead.
QString Text(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  return {};
}

// Windows whose controls are created in another order than their tab order, as a form
// class may declare them. Qt left to itself would start in the first one created, or
// follow the creation order.
struct ShuffledDesign {
  TWindowDesign window;
  // Kept in creation order, since the test makes one peer per row from front to back. The tab
  // order is the last value of each row.
  std::vector<TComponentDesign> rows;
};

const TWindowDesign kShuffledWindow = {"Tab order", 300, 200, 200, 100};
// Tab position 0, yet placed below the other two: read by position on the window the order would
// be Third, Second, First. Following the layout therefore fails the test just as following
// creation does.
const TComponentDesign kFirst = {"First", ComponentKind::Edit, 8, 38, 100, 21, "", {}, true, 0};
const TComponentDesign kSecond = {"Second", ComponentKind::Button, 120, 8, 60, 25, "OK", {}, true,
                                  1};
const TComponentDesign kThird = {"Third", ComponentKind::Edit, 8, 8, 100, 21, "", {}, true, 2};
// Has tab position -1 and sits between the edit boxes and the button in creation order; it must
// never turn up in the recorded path.
const TComponentDesign kCaption = {
    "Caption", ComponentKind::Label, 8, 70, 50, 13, "Caption", {}, true, -1};

// Neither design creates First first, so both catch a wrong starting focus. In the first one the
// creation order Third, First, Second is the same ring as the tab order, so only the start tells
// them apart; the second, Second, First, Third, also has a different ring.
const ShuffledDesign kShuffledDesigns[] = {
    {kShuffledWindow, {kThird, kCaption, kFirst, kSecond}},
    {kShuffledWindow, {kSecond, kCaption, kFirst, kThird}},
};

// Implements both interfaces so that one object can be handed to the form and to its controls.
struct IgnoredEvents final : FormEvents, ControlEvents {
  bool CloseQueryRequested() noexcept override { return true; }
  void UserClicked() noexcept override {}
  void UserChanged() noexcept override {}
};

}  // namespace

// The base class builds a new StartedWindow before each test function and each data row, so tests
// may change controls freely without putting them back.
class WindowTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void frameIsTheDesignedOne() {
    QWidget& window = started_->Window();
    // The form's own caption, without the final dot that the application title set in
    // StartedWindow has.
    QCOMPARE(window.windowTitle(), QStringLiteral("Zorbal v. 1.3"));
    QCOMPARE(window.pos(), QPoint(192, 117));  // the frame's corner
    QCOMPARE(window.size(), QSize(565, 399));  // the client area
    // Minimum and maximum both equal the size, which is what keeps the user from resizing the
    // window.
    QCOMPARE(window.minimumSize(), QSize(565, 399));
    QCOMPARE(window.maximumSize(), QSize(565, 399));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));
    // actualSize never exceeds the size asked for, so a missing icon or one with only smaller
    // pictures fails here.
    QCOMPARE(window.windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
  }

  void fontFitsTheDesign() {
    const QFont font = started_->Window().font();
    // QFontInfo describes the font that was really matched, where QFont would only repeat what was
    // requested.
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
    const QFontMetrics metrics(font);
    // The texts are Russian, so the chosen font itself must hold Cyrillic letters.
    QVERIFY(metrics.inFont(QChar(u'Ж')));
    QVERIFY2(metrics.height() <= 13, "a line of text must fit the 13-pixel labels");
  }

  void controlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("widgetClass");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QStringList>("texts");
    for (const DesignedControl& control : kDesign)
      QTest::newRow(control.name) << QString::fromLatin1(control.widgetClass)
                                  << QRect(control.left, control.top, control.width, control.height)
                                  << control.texts;
  }

  void controlsSitWhereDesigned() {
    QFETCH(QString, widgetClass);
    QFETCH(QRect, designed);
    QFETCH(QStringList, texts);
    QWidget* widget = started_->Find<QWidget>(QTest::currentDataTag());
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), widgetClass);
    QCOMPARE(widget->pos(), designed.topLeft());

    // A list is compared item by item, so a missing, extra or reordered item fails, and it must
    // allow choosing only, not typing.
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
      QCOMPARE(Items(*list), texts);
      QVERIFY(!list->isEditable());
    } else {
      QCOMPARE(Text(*widget), texts.front());
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // Auto-sized: at least the designed size, and the whole text shown.
      const QFontMetrics metrics(label->font());
      QVERIFY(label->width() >= designed.width());
      QVERIFY(label->width() >= metrics.horizontalAdvance(label->text()));
      QVERIFY(label->height() >= metrics.height());
      // QRect::right() is left + width - 1. A label at left 8 may thus grow to 112 pixels: its
      // right is then 119, still below 120.
      QVERIFY2(label->geometry().right() < kEditColumn, "the label runs into its edit box");
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
      QCOMPARE(widget->size(), designed.size());
    }
  }

  // An auto-default button in a dialog becomes the default one and takes Enter pressed in an edit
  // box. Both flags must stay off for enterAndEscapeInAnEditBoxStartNothing to hold.
  void noButtonIsTheDefault() {
    for (QPushButton* button : started_->Window().findChildren<QPushButton*>()) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }

  // Asked twice on purpose: Qt's idea of the focus and the form's own Focused() must agree.
  void focusStartsInTheHeading() {
    QCOMPARE(QApplication::focusWidget(), started_->Find<QWidget>("Edit10"));
    QVERIFY(started_->Form().Edit10->Focused());
  }

  void tabVisitsTheControlsInDesignedOrder_data() {
    QTest::addColumn<bool>("afterCreate");
    QTest::addColumn<bool>("variantOn");
    QTest::addColumn<QStringList>("visited");
    // The 13 stops both rows share, starting after Edit10, where the walk begins. Each row ends
    // with Edit10 again to show that the ring closes: 16 key presses in the first row, 17 in the
    // second.
    const QStringList fields = {"Edit9", "Edit8",     "Edit7",    "Edit6",      "ComboBox7",
                                "Edit1", "ComboBox8", "Edit2",    "ComboBox10", "Edit3",
                                "Edit4", "Edit5",     "CheckBox1"};
    QTest::newRow("at start") << false << true
                              << fields + QStringList{"Edit11", "Button3", "Edit10"};
    QTest::newRow("save and print set-up enabled, variant off")
        << true << false << fields + QStringList{"Button3", "Button4", "Button5", "Edit10"};
  }

  void tabVisitsTheControlsInDesignedOrder() {
    QFETCH(bool, afterCreate);
    QFETCH(bool, variantOn);
    QFETCH(QStringList, visited);
    TForm1& form = started_->Form();
    // The buttons are enabled directly rather than by pressing Button3, so the walk depends on no
    // created file.
    form.Button4->SetEnabled(afterCreate);
    form.Button5->SetEnabled(afterCreate);
    // With the variant off the expected path leaves out Edit11, so setting the box from code has
    // to disable that edit box too.
    form.CheckBox1->SetChecked(variantOn);
    started_->Find<QWidget>("Edit10")->setFocus(Qt::OtherFocusReason);

    QStringList path;
    for (qsizetype i = 0; i < visited.size(); ++i) {
      // The focus widget is asked for anew at each step, as the key must go to the control the
      // previous Tab reached.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      path << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(path, visited);
  }

  // Focus at start and Tab both follow the tab order, not the order of creation.
  void tabFollowsTheTabColumnNotTheCreationOrder_data() {
    // An index into kShuffledDesigns; the row names describe the creation order there, so keep the
    // two in step.
    QTest::addColumn<int>("design");
    QTest::newRow("third, first, second") << 0;
    QTest::newRow("second, first, third") << 1;
  }

  void tabFollowsTheTabColumnNotTheCreationOrder() {
    QFETCH(int, design);
    const ShuffledDesign& shuffled = kShuffledDesigns[design];
    // Declared before the form and the controls so that it outlives them: they are given
    // references to it, and locals are destroyed in reverse order.
    IgnoredEvents events;
    QtPlatform& platform = started_->Platform();
    std::unique_ptr<FormPeer> form = platform.CreateFormPeer(shuffled.window, events);
    std::vector<std::unique_ptr<ControlPeer>> controls;
    for (const TComponentDesign& row : shuffled.rows)
      controls.push_back(platform.CreateControlPeer(*form, row, events));
    platform.Show(*form);
    // Key presses below go to the application's focus widget, which belongs to this second window
    // only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(&dynamic_cast<QtFormPeer&>(*form).Window()));

    // The first entry is taken before any key press, so it checks the starting focus; three Tabs
    // then go once round the ring.
    QStringList path{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      path << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(path, (QStringList{"First", "Second", "Third", "First"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Third"));
  }

  void enterAndEscapeInAnEditBoxStartNothing() {
    TForm1& form = started_->Form();
    for (const char* name : {"Edit10", "Edit7", "Edit11"}) {
      auto* edit = started_->Find<QLineEdit>(name);
      edit->setFocus(Qt::OtherFocusReason);
      // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them
      // separately.
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(edit, key);
    }
    // temp.html is what pressing Button3 leaves behind, so its absence shows that no key reached
    // that button.
    QVERIFY(!std::filesystem::exists(started_->Folders().Work() / "temp.html"));
    QVERIFY(started_->Platform().shellOpens.empty());
    QVERIFY(!form.Button4->Enabled());
    QVERIFY(started_->Window().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // The other half of noButtonIsTheDefault: with the auto-default flag off, a focused button must
  // still answer Return.
  void enterOnAFocusedButtonPressesIt() {
    auto* create = started_->Find<QPushButton>("Button3");
    create->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(create, Qt::Key_Return);
    QVERIFY(std::filesystem::exists(started_->Folders().Work() / "temp.html"));
    QVERIFY(started_->Form().Button4->Enabled());
  }

  // Only the box shows at 17 pixels; it must still take the user's click, and the
  // separate label beside it must not.
  void theVariantBoxTakesClicksAndItsLabelDoesNot() {
    auto* box = started_->Find<QCheckBox>("CheckBox1");
    auto* variant = started_->Find<QLineEdit>("Edit11");
    QVERIFY(box->isChecked());
    // mouseClick without a position hits the widget's centre, here (8, 8) of the 17 by 17 box. The
    // box starts checked, so this click clears it.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!variant->isEnabled());
    QTest::mouseClick(started_->Find<QLabel>("Label8"), Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(variant->isEnabled());
  }

  // A choice from code raises no change; the user's choice, by mouse or keyboard, does.
  void aListReportsOnlyTheUsersChoice() {
    TComboBox& role = *started_->Form().ComboBox7;
    int changes = 0;
    role.OnChange = [&changes](TObject*) { ++changes; };
    // Moves away from item 0, so that the Up key below has an item to go to and makes a real
    // change.
    role.SetItemIndex(1);
    QCOMPARE(changes, 0);

    auto* list = started_->Find<QComboBox>("ComboBox7");
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(role.ItemIndex(), 0);
    QCOMPARE(role.Text(), std::string("Выполнил:"));
    QCOMPARE(changes, 1);
  }

  // QLineEdit cuts text at 32767 characters unless told otherwise; 40000 is past that. The letters
  // are ASCII, so size() in bytes equals the number of characters.
  void anEditBoxHasNoLengthLimit() {
    const std::string longText(40000, 'x');
    started_->Form().Edit6->SetText(longText);
    QCOMPARE(started_->Form().Edit6->Text().size(), longText.size());
  }
};

QTEST_MAIN(WindowTest)

#include "WindowTest.moc"
