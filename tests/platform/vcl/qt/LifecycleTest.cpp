// The program's life around the message loop: the close query that every close puts to
// the form, a failed one keeping the window open, Run ending with the window, and a
// start without any display.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <memory>

#include "StartedWindow.h"
#include "Suites.h"
#include "platform/registry/store/StoreRegistryApi.h"
#include "platform/rtl/Exception.h"

namespace {

// A form whose close query fails while told to, the way a store that cannot be written
// makes the real one fail.
class CloseProbe : public TForm {
 public:
  explicit CloseProbe(TComponent* Owner);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  int queries = 0;
  bool fail = false;
};

const TFormDesign kProbeDesign = {
    "Zorbal v. 1.3", 192, 117, 565, 399,
    {{"Edit10", ComponentKind::Edit, 120, 16, 433, 21, {}, true, 0, nullptr, nullptr}},
    nullptr, FormHandler(&CloseProbe::FormCloseQuery),
};

CloseProbe::CloseProbe(TComponent* Owner) : TForm(Owner, kProbeDesign) {}

void CloseProbe::FormCloseQuery(TObject*, bool&) {
  ++queries;
  if (fail) throw Exception("Failed to set data for 'Main'");
}

}  // namespace

class LifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedCloseQueryKeepsTheWindowAndRunEndsWithTheWindow() {
    TestFolders folders;
    QtPlatform platform(std::make_unique<StoreRegistryApi>(folders.StoreFile()));
    TApplication application(platform);
    application.SetTitle("Zorbal v. 1.3.");
    CloseProbe* form = nullptr;
    application.CreateForm(form);
    QWidget& window = *platform.MainWindow();

    // Should the loop not end by itself, it is ended here, and the checks below fail.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [] { QApplication::exit(1); });
    deadline.start(20000);

    QString errorText;
    bool openAfterFailure = false;
    WhenModalShows answer([&errorText](QWidget& modal) {
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) errorText = box->text();
      modal.close();
    });
    // The user closes the window while the store fails, then again once it works.
    QTimer::singleShot(0, &window, [&] {
      form->fail = true;
      window.close();
      openAfterFailure = window.isVisible();
      form->fail = false;
      window.close();
    });
    platform.Run(form->Peer());

    QVERIFY(deadline.isActive());
    QVERIFY(answer.Seen());
    QCOMPARE(errorText, QStringLiteral("Failed to set data for 'Main'"));
    QVERIFY(openAfterFailure);
    QCOMPARE(form->queries, 2);
    QVERIFY(!window.isVisible());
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

int RunLifecycleTest(int argc, char** argv) {
  LifecycleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "LifecycleTest.moc"
