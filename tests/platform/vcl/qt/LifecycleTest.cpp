// The program's life around the message loop: the close query that every close puts to
// the form, a failed one keeping the window open, Run ending with the window, and a
// start without any display.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <memory>

#include "StartedWindow.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Utf16.h"
#include "support/RefusingRegistry.h"

namespace {

// A form whose close query fails while told to, the way a settings file that cannot be written
// makes the real one fail.
class CloseProbe : public TForm {
 public:
  explicit CloseProbe(TApplication& Owner);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  TEdit* Edit10 = nullptr;
  int queries = 0;
  bool fail = false;
};

const TFormDesign<CloseProbe> kProbeDesign = {
    {"Zorbal v. 1.3", 192, 117, 565, 399},
    {{COMPONENT(CloseProbe, Edit10), 120, 16, 433, 21, "", {}, true, 0, nullptr}},
    nullptr,
    &CloseProbe::FormCloseQuery,
};

CloseProbe::CloseProbe(TApplication& Owner) : TForm(Owner, kProbeDesign) {
  CreateComponents(*this, kProbeDesign);
}

void CloseProbe::FormCloseQuery(TObject*, bool&) {
  ++queries;
  if (fail) throw Exception("Failed to set data for 'Main'");
}

// Ends a loop that does not end by itself, so that a fault fails the checks after it
// instead of hanging the run.
class Deadline {
 public:
  Deadline() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [] { QApplication::exit(1); });
    timer_.start(20000);
  }
  bool Passed() const { return !timer_.isActive(); }

 private:
  QTimer timer_;
};

// Whether the settings file holds `text`, in the file's own encoding, UTF-16LE.
bool SettingsHold(const std::filesystem::path& file, const char* text) {
  std::string units;
  return Utf8ToUtf16Le(text, units, IllFormed::Fail) &&
         testing_support::ReadBytes(file).find(units) != std::string::npos;
}

}  // namespace

class LifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedCloseQueryKeepsTheWindowAndRunEndsWithTheWindow() {
    TestFolders folders;
    QtPlatform platform;
    TApplication application(platform);
    application.SetTitle("Zorbal v. 1.3.");
    CloseProbe* form = nullptr;
    application.CreateForm(form);
    QWidget& window = *platform.MainWindow();

    Deadline deadline;

    QString errorText;
    bool openAfterFailure = false;
    WhenModalShows answer([&errorText](QWidget& modal) {
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) errorText = box->text();
      modal.close();
    });
    // The user closes the window while the settings file fails, then again once it works.
    QTimer::singleShot(0, &window, [&] {
      form->fail = true;
      window.close();
      openAfterFailure = window.isVisible();
      form->fail = false;
      window.close();
    });
    platform.Run(form->Peer());

    QVERIFY(!deadline.Passed());
    QVERIFY(answer.Seen());
    QCOMPARE(errorText, QStringLiteral("Failed to set data for 'Main'"));
    QVERIFY(openAfterFailure);
    QCOMPARE(form->queries, 2);
    QVERIFY(!window.isVisible());
  }

  // The real window over the real settings file: what was typed is on disk once Run returns.
  void closingTheWindowStoresTheValues() {
    StartedWindow started;
    TypeText(started.Find<QWidget>("Edit10"), QStringLiteral("Министерство образования"));
    QWidget& window = started.Window();
    Deadline deadline;
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    started.Platform().Run(started.Form().Peer());

    QVERIFY(!deadline.Passed());
    QVERIFY(!window.isVisible());
    QVERIFY(SettingsHold(started.Folders().SettingsFile(), "Министерство образования"));
  }

  // A log-off (SIGTERM) while the error box waits for an answer: the box goes, the values
  // are stored, and the loop ends with 0, as a close does.
  void aSignalUnderAnOpenBoxStoresTheValuesAndEnds() {
    StartedWindow started;
    TypeText(started.Find<QWidget>("Edit10"), QStringLiteral("Министерство"));
    Deadline deadline;
    bool boxShown = false;
    WhenModalShows logOff([&boxShown](QWidget&) {
      boxShown = true;
      std::raise(SIGTERM);
    });
    QTimer::singleShot(0, &started.Window(),
                       [] { Application->ShowException(Exception("Disk full")); });
    const int status = started.Platform().Run(started.Form().Peer());

    QVERIFY(!deadline.Passed());
    QVERIFY(boxShown);
    QCOMPARE(status, 0);
    QVERIFY(SettingsHold(started.Folders().SettingsFile(), "Министерство"));
  }

  // A log-off while the start-up's box (a failed load) waits, before the loop runs: the
  // close query runs there, and the loop is never entered.
  void aSignalBeforeTheLoopEndsTheRunAtOnce() {
    TestFolders folders;
    QtPlatform platform;
    TApplication application(platform);
    application.SetTitle("Zorbal v. 1.3.");
    CloseProbe* form = nullptr;
    application.CreateForm(form);
    {
      WhenModalShows logOff([](QWidget&) { std::raise(SIGTERM); });
      application.ShowException(Exception("Invalid data type for 'Main'"));
      QVERIFY(logOff.Seen());
    }
    Deadline deadline;
    const int status = platform.Run(form->Peer());

    QVERIFY(!deadline.Passed());
    QCOMPARE(status, 0);
    QCOMPARE(form->queries, 1);
  }

  void aSettingsFileThatCannotBeWrittenKeepsTheWindowOpen() {
    // The settings file, with its writes refused while told to.
    testing_support::RefusingRegistry* registry = nullptr;
    StartedWindow started([&registry](const std::string& file) {
      auto made = std::make_unique<testing_support::RefusingRegistry>(
          std::make_unique<RegFileRegistryApi>(file));
      registry = made.get();
      return made;
    });
    QWidget& window = started.Window();
    QString errorText;
    WhenModalShows answer([&errorText](QWidget& modal) {
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) errorText = box->text();
      modal.close();
    });
    registry->RefuseEveryWrite();
    window.close();

    QVERIFY(answer.Seen());
    QVERIFY2(errorText.startsWith(QStringLiteral("Failed to set data for '")),
             qPrintable(errorText));
    QVERIFY(window.isVisible());
    registry->AllowEverything();
  }

  void withoutADisplayTheProgramSaysSoAndFails() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZORBAL_PROGRAM), {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(error.startsWith(QStringLiteral("zorbal: no display")), qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
  }
};

QTEST_MAIN(LifecycleTest)

#include "LifecycleTest.moc"
