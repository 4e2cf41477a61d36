// The Linux program as a desktop sees it: Qt's own texts in Russian, the names a screen
// reader reads for the edit boxes, the address the opener gets and the folder a start
// from the menu works in.
#include <QAccessible>
#include <QApplication>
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

  // A role list is read with its chosen item; it names nothing and nothing names it.
  void anEditBoxBesideARoleListHasNoLabelOfItsOwn() {
    auto* edit = started_->Find<QLineEdit>("Edit1");
    QVERIFY(edit != nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), QString());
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
