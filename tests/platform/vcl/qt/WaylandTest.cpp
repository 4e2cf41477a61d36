// The window under a Wayland compositor (scripts/with-weston: weston's headless back end):
// the program picks Qt's Wayland plug-in, the window is shown there, and Создать writes
// the working file. Nothing types or clicks into weston from outside, so the test acts
// from inside the process: the field's text through its control, the button's own click.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "StartedWindow.h"
#include "platform/rtl/Cp1251.h"

namespace fs = std::filesystem;

class WaylandTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void theWindowShowsUnderWaylandAndCreateWritesTheWorkFile() {
    QCOMPARE(QApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY(started_->Window().windowHandle() != nullptr);
    QVERIFY(started_->Window().windowHandle()->isExposed());

    started_->Form().Edit7->SetText("Курсовая работа под Wayland");
    started_->Find<QPushButton>("Button3")->click();

    const fs::path work = started_->Folders().Work() / "temp.html";
    QVERIFY(fs::exists(work));
    const std::string document = testing_support::ReadBytes(work);
    QVERIFY(document.find(Utf8ToCp1251Html("Курсовая работа под Wayland")) != std::string::npos);
    QCOMPARE(started_->Platform().shellOpens, std::vector<std::string>{"temp.html"});
    QVERIFY(started_->Find<QPushButton>("Button4")->isEnabled());
  }
};

// As the program starts: its own pick of Qt's platform plug-in from the environment,
// which names no plug-in here, only the compositor's socket.
int main(int argc, char** argv) {
  QtPlatform::PickPlatformPlugin();
  QApplication application(argc, argv);
  WaylandTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WaylandTest.moc"
