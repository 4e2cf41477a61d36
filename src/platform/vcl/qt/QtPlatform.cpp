// Only Qt-specific code here.
#include "platform/vcl/qt/QtPlatform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSessionManager>
#include <QSpacerItem>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/OpenWithDesktop.h"
#include "platform/vcl/qt/ControlPeers.h"
#include "platform/vcl/qt/EndSignals.h"
#include "platform/vcl/qt/QtFormWindow.h"
#include "platform/vcl/qt/SaveDialog.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// What the application takes while a long step runs: input only for the busy box, Esc
// and a close of the main window as a cancel.
class BusyFilter : public QObject {
 public:
  BusyFilter(QWidget* mainWindow, bool& cancelled, bool& closeAsked)
      : mainWindow_(mainWindow), cancelled_(cancelled), closeAsked_(closeAsked) {}
  void SetBox(QWidget* box) { box_ = box; }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget && box_ && (widget == box_ || box_->isAncestorOf(widget))) return false;
    switch (event->type()) {
      case QEvent::Close:
        if (widget == nullptr || widget != mainWindow_) return false;
        cancelled_ = closeAsked_ = true;
        event->ignore();
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) cancelled_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::InputMethod:
        return true;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> box_;
  bool& cancelled_;
  bool& closeAsked_;
};

// The box shows once the step has run this long: most PDFs are done before.
constexpr qint64 kBusyBoxAfterMs = 1000;

}  // namespace

struct QtPlatform::Busy {
  QString text;
  QElapsedTimer clock;
  bool cancelled = false;
  bool closeAsked = false;
  std::unique_ptr<BusyFilter> filter;
  std::unique_ptr<QProgressDialog> box;
};

QtPlatform::QtPlatform() {
  if (QApplication::instance() == nullptr) {
    PickPlatformPlugin();
    ownApplication_ = std::make_unique<QApplication>(argc_, argv_);
  }
  QApplication::setQuitOnLastWindowClosed(true);
  // The window is Russian whatever the user's locale, so Qt's own texts (the save
  // dialog, the buttons of the boxes) are too: the program's locale is Russian (the save
  // dialog's file types, sizes and dates), and Qt's Russian translation is loaded when
  // installed (qt6-translations-l10n, which the package depends on); without it Qt's own
  // words stay English.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  qtTexts_ = std::make_unique<QTranslator>();
  if (qtTexts_->load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts_.get());
  }
  endSignals_ = std::make_unique<EndSignals>([this] { EndOnSignal(); });
}

QtPlatform::~QtPlatform() = default;

// Only Wayland there (no DISPLAY): Qt takes its X11 plug-in unless the session type names
// Wayland, and then aborts. Wayland is the one that can work; a plug-in the user chose
// stays theirs.
void QtPlatform::PickPlatformPlugin() {
  if (!IsSet("QT_QPA_PLATFORM") && IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "wayland");
}

bool QtPlatform::DisplayAvailable() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// The title reaches the error box as its caption through the application object. It
// is not made Qt's application display name: the X11 back end appends that to every
// caption ("Zorbal v. 1.3 — Zorbal v. 1.3."), and an X11 taskbar shows the window's own
// caption in any case, there being no hidden application window to carry another text.
void QtPlatform::SetTitle(const std::string&) {}

std::unique_ptr<FormPeer> QtPlatform::CreateFormPeer(const TWindowDesign& design,
                                                     FormEvents& events) {
  auto peer = std::make_unique<QtFormPeer>(design, events);
  if (mainWindow_.isNull()) {
    QtFormWindow* window = &peer->Window();
    mainWindow_ = window;
    mainFormEvents_ = &events;
    // Logging off or shutting down puts the same close query to the main window; a
    // refusal asks the session manager to cancel the shutdown. A box may ask the user only
    // while the session manager lets the program interact: otherwise what it would say
    // goes to standard error, and the log-off goes on, as at a signal.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, window,
        [this, &events](QSessionManager& session) {
          // A PDF being made ends first.
          if (busy_) busy_->cancelled = true;
          const bool mayAsk = session.allowsInteraction();
          noOneToAsk_ = ending_ || !mayAsk;
          const bool closed = events.CloseQueryRequested();
          noOneToAsk_ = ending_;
          if (!closed && mayAsk) session.cancel();
        },
        Qt::DirectConnection);
  }
  return peer;
}

std::unique_ptr<ControlPeer> QtPlatform::CreateControlPeer(FormPeer& form,
                                                           const TComponentDesign& design,
                                                           ControlEvents& events) {
  return MakeQtControlPeer(dynamic_cast<QtFormPeer&>(form).Window(), design, events);
}

int QtPlatform::Run(FormPeer& mainForm) {
  if (ending_) {
    // A signal came while the window was made, under a box its creation showed: the
    // loop it ended was the box's, so this one ends as soon as it runs, unshown. Run
    // rather than skipped, since the application's loop is what makes Qt ready for the
    // next one.
    QTimer::singleShot(0, qApp, [status = endStatus_] { QCoreApplication::exit(status); });
  } else {
    Show(mainForm);
  }
  // Closing the main window, the last one, ends the loop; so does EndOnSignal.
  return QApplication::exec();
}

void QtPlatform::EndOnSignal() {
  // A second signal while the first is answered asks for nothing more.
  if (ending_) return;
  ending_ = noOneToAsk_ = true;
  if (busy_) busy_->cancelled = true;
  const bool closed = MainWindow() == nullptr || mainFormEvents_->CloseQueryRequested();
  endStatus_ = closed ? 0 : 1;
  // Every loop running ends, the modal ones too (a box or the save dialog that the
  // signal came in under), and then the main one.
  QCoreApplication::exit(endStatus_);
}

void QtPlatform::Show(FormPeer& mainForm) {
  QtFormWindow& window = dynamic_cast<QtFormPeer&>(mainForm).Window();
  window.show();
  // Once activated, the window has the focus on the first control of the tab order
  // that can take it.
  if (!window.focusWidget()) window.FocusFirstControl();
  window.activateWindow();
}

int QtPlatform::ErrorBoxMinimumWidth(const QString& caption) {
  QFont title = QApplication::font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.25);
  const QFontMetrics metrics(title);
  return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

void QtPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  if (noOneToAsk_) {
    std::fputs(("zorbal: " + text + "\n").c_str(), stderr);
    return;
  }
  // A dialog to the window manager, transient for the window: QMessageBox's flags (a
  // caption, the system menu and the close box) become Motif hints that allow no
  // minimise and no maximise, as the system's message box has.
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok, MainWindow());
  // A message is never markup, whatever characters a file name brings into it.
  box.setTextFormat(Qt::PlainText);
  // Wide enough for its caption beside the frame's icon and buttons: a box sized to a
  // short message is narrower than its caption as a window manager draws it, bold and
  // larger than the text of the window (openbox cut it to "Zorb… . 1.3.").
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(ErrorBoxMinimumWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtPlatform::CancelMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // An open drop-down holds the mouse too; the system's cancel-mode closes it.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool QtPlatform::RunSaveDialog(SaveDialogRequest& request) {
  return RunQtSaveDialog(MainWindow(), request, lastSaveFolder_);
}

void QtPlatform::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::BeginBusy(const std::string& text) {
  busy_ = std::make_unique<Busy>();
  busy_->text = QString::fromStdString(text);
  busy_->clock.start();
  busy_->filter = std::make_unique<BusyFilter>(MainWindow(), busy_->cancelled, busy_->closeAsked);
  qApp->installEventFilter(busy_->filter.get());
}

bool QtPlatform::BusyPump() {
  if (!busy_) return false;
  QApplication::processEvents(QEventLoop::AllEvents);
  if (!busy_->box && busy_->clock.elapsed() >= kBusyBoxAfterMs) {
    busy_->box = std::make_unique<QProgressDialog>(busy_->text, QStringLiteral("Отмена"), 0, 0,
                                                   MainWindow());
    busy_->box->setWindowTitle(MainWindow() ? MainWindow()->windowTitle() : QString());
    busy_->box->setWindowModality(Qt::ApplicationModal);
    busy_->box->setMinimumDuration(0);
    busy_->box->setAutoClose(false);
    busy_->box->setAutoReset(false);
    bool& cancelled = busy_->cancelled;
    QObject::connect(busy_->box.get(), &QProgressDialog::canceled,
                     [&cancelled] { cancelled = true; });
    busy_->filter->SetBox(busy_->box.get());
    busy_->box->show();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
  return busy_->cancelled;
}

void QtPlatform::EndBusy() {
  if (!busy_) return;
  qApp->removeEventFilter(busy_->filter.get());
  const bool closeAsked = busy_->closeAsked;
  busy_.reset();
  // Put again once the step is over, with its close query as ever.
  if (closeAsked && MainWindow())
    QTimer::singleShot(0, MainWindow(), [window = MainWindow()] { window->close(); });
}

// The opener gets the file's absolute file:// address: a browser that is already
// running resolves a relative name against its own folder, not ours, and takes a
// name with a ':' or a leading '-' for something else.
std::string QtPlatform::OpenerAddress(const std::string& file) {
  const QString path = QDir::current().absoluteFilePath(QString::fromStdString(file));
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

void QtPlatform::ShellOpen(const std::string& file) { OpenWithDesktop(OpenerAddress(file)); }

QWidget* QtPlatform::MainWindow() const { return mainWindow_.data(); }
