// One press of a command's button with the mouse runs its command once: the button down
// and up, the pointer left on it, also while the command's busy step takes the window's
// events (the PDF, with the busy box up after a second).
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "StartedWindow.h"
#include "support/StandIn.h"

namespace fs = std::filesystem;

namespace {

// Answers whatever box a command shows, so that a command that ran again shows in the
// counts and never waits for a person: the save dialog gets a PDF's name, the busy box
// its Cancel.
class BoxAnswers {
 public:
  explicit BoxAnswers(fs::path pdf) : pdf_(std::move(pdf)) {
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Answer(); });
    poll_.start(10);
  }
  int saveDialogs = 0;
  int busyBoxes = 0;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || answered_ == modal) return;
    answered_ = modal;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++saveDialogs;
      dialog->setDirectory(QString::fromStdString(pdf_.parent_path().string()));
      dialog->selectFile(QString::fromStdString(pdf_.filename().string()));
      if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Save)->click();
    } else if (auto* box = qobject_cast<QProgressDialog*>(modal)) {
      ++busyBoxes;
      for (auto* button : box->findChildren<QPushButton*>()) {
        // Its own click: the pointer stays on the command's button.
        if (button->text() == QStringLiteral("Отмена")) button->click();
      }
    } else {
      modal->close();
    }
  }

  fs::path pdf_;
  QTimer poll_;
  QPointer<QWidget> answered_;
};

}  // namespace

class ClickTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void onePressRunsTheCommandOnce_data() {
    QTest::addColumn<QString>("button");
    // The stand-in browser's mode: "pdf" ends the step at once, "hang" holds it until the
    // busy box's Cancel.
    QTest::addColumn<QString>("browser");
    // What one run of the command shows: working files written and shown (Create, and
    // the one before the others), save dialogs, PDFs begun and PDFs shown.
    QTest::addColumn<int>("creates");
    QTest::addColumn<int>("saveDialogs");
    QTest::addColumn<int>("busySteps");
    QTest::addColumn<int>("pdfsShown");
    QTest::newRow("Create") << "Button3"
                            << "pdf" << 1 << 0 << 0 << 0;
    // The dialog answered with a PDF's name: the PDF's busy step, cancelled from its box.
    QTest::newRow("Save as PDF") << "Button4"
                                 << "hang" << 1 << 1 << 1 << 0;
    QTest::newRow("Print, cancelled from the busy box") << "Button5"
                                                        << "hang" << 1 << 0 << 1 << 0;
    QTest::newRow("Print") << "Button5"
                           << "pdf" << 1 << 0 << 1 << 1;
  }

  void onePressRunsTheCommandOnce() {
    QFETCH(QString, button);
    QFETCH(QString, browser);
    QFETCH(int, creates);
    QFETCH(int, saveDialogs);
    QFETCH(int, busySteps);
    QFETCH(int, pdfsShown);
    const testing_support::ScopedEnvironment browserPath("ZORBAL_BROWSER",
                                                         testing_support::StandInBrowser());
    const testing_support::ScopedEnvironment mode("ZORBAL_STANDIN", browser.toStdString());
    RecordingQtPlatform& platform = started_->Platform();
    if (button != QStringLiteral("Button3"))
      QTest::mouseClick(started_->Find<QPushButton>("Button3"), Qt::LeftButton);
    const BoxAnswers answers(started_->Folders().Root().path() / "copy.pdf");

    auto* pressed = started_->Find<QPushButton>(button.toUtf8().constData());
    QTest::mousePress(pressed, Qt::LeftButton);
    // The command runs inside the release, its busy step and boxes with it.
    QTest::mouseRelease(pressed, Qt::LeftButton);
    // A command that repeats does so at once: a second of quiet shows it.
    QTest::qWait(1000);

    const auto shown = [&platform](const char* file) {
      return static_cast<int>(
          std::count(platform.shellOpens.begin(), platform.shellOpens.end(), std::string(file)));
    };
    QCOMPARE(shown("temp.html"), creates);
    QCOMPARE(answers.saveDialogs, saveDialogs);
    QCOMPARE(platform.busySteps, busySteps);
    QCOMPARE(answers.busyBoxes, browser == QStringLiteral("hang") ? 1 : 0);
    QCOMPARE(shown("temp.pdf"), pdfsShown);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }
};

QTEST_MAIN(ClickTest)
#include "ClickTest.moc"
