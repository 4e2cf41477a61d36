// The window while a PDF is made: it paints, takes no input, and Esc, the busy box's
// Cancel, a close of the window or a log-off ends the step; the close then goes on.
#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "StartedWindow.h"
#include "platform/rtl/Utf16.h"

namespace fs = std::filesystem;

class BusyTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void otherInputIsHeldOffAndEscCancels() {
    QtPlatform& platform = started_->Platform();
    platform.BeginBusy("Создаётся PDF…");
    auto* heading = started_->Find<QLineEdit>("Edit10");
    const QString before = heading->text();
    QTest::keyClicks(heading, QStringLiteral("x"));
    QTest::mouseClick(started_->Find<QPushButton>("Button3"), Qt::LeftButton);
    QVERIFY(!platform.BusyPump());
    QCOMPARE(heading->text(), before);
    QVERIFY2(!fs::exists(started_->Folders().Work() / "temp.html"), "a click went through");
    QTest::keyClick(heading, Qt::Key_Escape);
    QVERIFY(platform.BusyPump());
    platform.EndBusy();
    // Input as ever afterwards.
    QTest::keyClicks(heading, QStringLiteral("y"));
    QCOMPARE(heading->text(), before + QStringLiteral("y"));
  }

  void theBoxShowsOnlyAfterASecondAndItsCancelEndsTheStep() {
    QtPlatform& platform = started_->Platform();
    platform.BeginBusy("Создаётся PDF…");
    QVERIFY(!platform.BusyPump());
    QCOMPARE(started_->Window().findChild<QProgressDialog*>(), nullptr);
    QTest::qWait(1100);
    QVERIFY(!platform.BusyPump());
    auto* box = started_->Window().findChild<QProgressDialog*>();
    QVERIFY(box != nullptr);
    QVERIFY(box->isVisible());
    QCOMPARE(box->labelText(), QStringLiteral("Создаётся PDF…"));
    QCOMPARE(QApplication::activeModalWidget(), box);
    QPushButton* cancel = nullptr;
    for (auto* button : box->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Отмена")) cancel = button;
    QVERIFY(cancel != nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(platform.BusyPump());
    platform.EndBusy();
    QCOMPARE(started_->Window().findChild<QProgressDialog*>(), nullptr);
  }

  void aCloseCancelsTheStepFirstAndThenCloses() {
    QtPlatform& platform = started_->Platform();
    platform.BeginBusy("Создаётся PDF…");
    QVERIFY(!started_->Window().close());
    QVERIFY(started_->Window().isVisible());
    QVERIFY(platform.BusyPump());
    platform.EndBusy();
    QTRY_VERIFY(!started_->Window().isVisible());
    // The close query ran as for any close: the settings were stored.
    QVERIFY(fs::exists(started_->Folders().SettingsFile()));
  }

  // A log-off (SIGTERM) while a PDF is made: the step is cancelled, the values are stored,
  // and the program's loop, which the step returns to, ends.
  void aSignalCancelsTheStepStoresTheValuesAndEnds() {
    QtPlatform& platform = started_->Platform();
    TypeText(started_->Find<QLineEdit>("Edit10"), QStringLiteral("Ministry"));
    platform.BeginBusy("Создаётся PDF…");
    std::raise(SIGTERM);
    QTRY_VERIFY(platform.BusyPump());
    platform.EndBusy();
    QCOMPARE(platform.Run(started_->Form().Peer()), 0);
    const std::string saved = testing_support::ReadBytes(started_->Folders().SettingsFile());
    std::string typed;
    QVERIFY(Utf8ToUtf16Le("Ministry", typed, IllFormed::Fail));
    QVERIFY(saved.find(typed) != std::string::npos);
  }
};

QTEST_MAIN(BusyTest)
#include "BusyTest.moc"
