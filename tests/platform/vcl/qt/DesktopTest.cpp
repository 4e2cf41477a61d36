// The Linux program as a desktop sees it: Qt's own texts in Russian, the names a screen
// reader reads for the edit boxes and the check box, the address the opener gets and the folder a
// start from the menu works in.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

#include "StartedWindow.h"
#include "platform/vcl/qt/MenuWorkFolder.h"
#include "platform/vcl/qt/QtPlatform.h"

namespace fs = std::filesystem;

class DesktopTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  // Whatever the locale (the suite runs under C.UTF-8), the dialogs' own texts are
  // Qt's Russian ones.
  void qtsOwnTextsAreRussian() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("&Имя файла:"));
  }

  void aScreenReaderNamesEachEditBoxByItsLabel_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("name");
    QTest::newRow("Edit10") << "Edit10"
                            << "Заголовок";
    QTest::newRow("Edit9") << "Edit9"
                           << "ВУЗ";
    QTest::newRow("Edit8") << "Edit8"
                           << "Отдел (кафедра)";
    QTest::newRow("Edit7") << "Edit7"
                           << "Название";
    QTest::newRow("Edit6") << "Edit6"
                           << "Примечание";
    QTest::newRow("Edit4") << "Edit4"
                           << "Город";
    QTest::newRow("Edit5") << "Edit5"
                           << "Год";
    QTest::newRow("Edit11") << "Edit11"
                            << "Вариант";
  }

  void aScreenReaderNamesEachEditBoxByItsLabel() {
    QFETCH(QString, edit);
    QFETCH(QString, name);
    auto* widget = started_->Find<QLineEdit>(edit.toUtf8().constData());
    QVERIFY(widget != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
  }

  // The field beside a role list is named by the item the list shows, also once the user
  // has chosen another one from the keyboard.
  void aScreenReaderNamesEachRoleFieldByItsListsItem_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Edit1") << "ComboBox7"
                           << "Edit1"
                           << "Выполнил:"
                           << "Выполнила:";
    QTest::newRow("Edit2") << "ComboBox8"
                           << "Edit2"
                           << "Группа:"
                           << "Поток:";
    QTest::newRow("Edit3") << "ComboBox10"
                           << "Edit3"
                           << "Проверил:"
                           << "Проверила:";
  }

  void aScreenReaderNamesEachRoleFieldByItsListsItem() {
    QFETCH(QString, list);
    QFETCH(QString, edit);
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto* field = started_->Find<QLineEdit>(edit.toUtf8().constData());
    auto* roles = started_->Find<QComboBox>(list.toUtf8().constData());
    QVERIFY(field != nullptr && roles != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), first);
    roles->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(roles, Qt::Key_Down);
    QCOMPARE(roles->currentText(), second);
    QCOMPARE(accessible->text(QAccessible::Name), second);
  }

  // The check box is read as "Вариант", the label beside it; its own caption, which its
  // width hides, stays as designed.
  void aScreenReaderNamesTheCheckBoxByTheLabelBesideIt() {
    auto* box = started_->Find<QCheckBox>("CheckBox1");
    QVERIFY(box != nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
             QStringLiteral("Вариант"));
    QCOMPARE(box->text(), QStringLiteral("CheckBox1"));
  }

  void theOpenerGetsTheAbsoluteFileUrl() {
    const fs::path folder = started_->Folders().Root().path() / "мой отчёт #1";
    fs::create_directory(folder);
    testing_support::CurrentDirectory inFolder(folder);
    const QString expected =
        QUrl::fromLocalFile(QString::fromStdString((folder / "temp.html").string()))
            .toString(QUrl::FullyEncoded);
    QCOMPARE(QString::fromStdString(QtPlatform::OpenerAddress("temp.html")), expected);
    QVERIFY(expected.startsWith("file:///"));
    QVERIFY(expected.contains("%20%231/temp.html"));
  }

  // The menu's start works in the documents folder's Zorbal/, made when needed.
  void aStartFromTheMenuWorksInTheDocumentsFolder() {
    const fs::path home = started_->Folders().Root().path() / "home";
    const fs::path config = home / ".config";
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n";
    testing_support::ScopedEnvironment homeEnv("HOME", home.string());
    testing_support::ScopedEnvironment configEnv("XDG_CONFIG_HOME", config.string());
    testing_support::CurrentDirectory inHome(home);

    QCOMPARE(MenuWorkFolder(), home / "Документы" / "Zorbal");
    EnterMenuWorkFolder();
    QCOMPARE(fs::current_path(), home / "Документы" / "Zorbal");
  }
};

QTEST_MAIN(DesktopTest)

#include "DesktopTest.moc"
