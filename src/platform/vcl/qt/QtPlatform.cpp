// Only Qt-specific code here.
#include "platform/vcl/qt/QtPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QWidget>
#include <cstdlib>

#include "platform/registry/RegistryApi.h"
#include "platform/rtl/ShellOpen.h"
#include "platform/vcl/qt/ControlPeers.h"
#include "platform/vcl/qt/QtFormWindow.h"
#include "platform/vcl/qt/SaveDialog.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

QtPlatform::QtPlatform(std::unique_ptr<RegistryApi> registry) : registry_(std::move(registry)) {
  if (QApplication::instance() == nullptr)
    ownApplication_ = std::make_unique<QApplication>(argc_, argv_);
  QApplication::setQuitOnLastWindowClosed(true);
}

QtPlatform::~QtPlatform() = default;

bool QtPlatform::DisplayAvailable() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// The title reaches the error box as its caption through the application object. It
// is not made Qt's application display name: the X11 back end appends that to every
// caption ("Zorbal v. 1.3 — Zorbal v. 1.3."), and an X11 taskbar shows the window's own
// caption in any case, there being no hidden application window to carry another text.
void QtPlatform::SetTitle(const std::string&) {}

std::unique_ptr<FormPeer> QtPlatform::CreateFormPeer(const TFormDesign& design,
                                                     FormEvents& events) {
  auto peer = std::make_unique<QtFormPeer>(design, events);
  if (mainWindow_.isNull()) {
    QtFormWindow* window = &peer->Window();
    mainWindow_ = window;
    // Logging off or shutting down puts the same close query to the main window; a
    // refusal asks the session manager to cancel the shutdown.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, window,
        [&events](QSessionManager& session) {
          if (!events.CloseQueryRequested()) session.cancel();
        },
        Qt::DirectConnection);
  }
  return peer;
}

std::unique_ptr<ControlPeer> QtPlatform::CreateControlPeer(FormPeer& form,
                                                           const TComponentDesign& design,
                                                           ControlEvents& events) {
  return CreateQtControlPeer(dynamic_cast<QtFormPeer&>(form).Window(), design, events);
}

void QtPlatform::Run(FormPeer& mainForm) {
  Show(mainForm);
  // Closing the main window, the last one, ends the loop.
  QApplication::exec();
}

void QtPlatform::Show(FormPeer& mainForm) {
  QtFormWindow& window = dynamic_cast<QtFormPeer&>(mainForm).Window();
  window.show();
  // Once activated, the window has the focus on the first control of the tab order
  // that can take it.
  if (!window.focusWidget()) window.FocusFirstControl();
  window.activateWindow();
}

void QtPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok, MainWindow());
  // A message is never markup, whatever characters a file name brings into it.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtPlatform::CancelMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // An open drop-down holds the mouse too; the system's cancel-mode closes it.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool QtPlatform::RunSaveDialog(SaveDialogRequest& request) {
  return RunQtSaveDialog(MainWindow(), request);
}

void QtPlatform::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::ShellOpen(const std::string& file) { ::ShellOpen(file); }

RegistryApi& QtPlatform::Registry() { return *registry_; }

QWidget* QtPlatform::MainWindow() const { return mainWindow_.data(); }
