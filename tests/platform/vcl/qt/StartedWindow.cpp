#include "StartedWindow.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <filesystem>

#include "platform/registry/regfile/RegFilePath.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"

namespace fs = std::filesystem;

namespace {

fs::path MadeFolder(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TestFolders::TestFolders()
    : current_(MadeFolder(root_.path() / "work")),
      config_("XDG_CONFIG_HOME", MadeFolder(root_.path() / "config").string()) {
  // Qt's own settings (the file dialog's state) find their folder once per process, from
  // XDG_CONFIG_HOME at the first use: without this every later dialog would write into the
  // first test's folder after it is gone and leave it behind, and tests would share a
  // dialog history.
  const QString config = QString::fromStdString((root_.path() / "config").string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

std::string TestFolders::SettingsFile() const { return DefaultRegFilePath(); }

StartedWindow::StartedWindow(
    std::function<std::unique_ptr<RegistryApi>(const std::string&)> registry)
    : registry_(registry ? registry(folders_.SettingsFile())
                         : std::make_unique<RegFileRegistryApi>(folders_.SettingsFile())),
      application_(platform_) {
  application_.SetTitle("Zorbal v. 1.3.");
  application_.CreateForm(Form1, *registry_);
  platform_.Show(Form1->Peer());
  // Under Wayland the compositor, not the program, decides which window is active (and a
  // compositor without a seat activates none): there the window is ready once exposed.
  if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
    if (!QTest::qWaitForWindowExposed(&Window())) qWarning("the main window was not exposed");
  } else if (!QTest::qWaitForWindowActive(&Window())) {
    qWarning("the main window did not become active");
  }
}

StartedWindow::~StartedWindow() = default;

QWidget& StartedWindow::Window() const { return *platform_.MainWindow(); }

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

WhenModalShows::WhenModalShows(std::function<void(QWidget&)> act) : act_(std::move(act)) {
  QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll_.stop();
    seen_ = true;
    act_(*modal);
  });
  poll_.start(10);
}
