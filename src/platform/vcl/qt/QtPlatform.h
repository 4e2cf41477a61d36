#pragma once
// The Linux front end: Platform over Qt 6 Widgets. Only Qt-specific code in this folder.

#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "platform/vcl/Platform.h"

class EndSignals;
class QApplication;
class QTranslator;
class QWidget;

class QtPlatform : public Platform {
 public:
  // Takes over the QApplication a test's main already made, or makes the program's own.
  // The program's arguments never reach Qt: the tool has no command line.
  QtPlatform();
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  // Before the QApplication: the platform plug-in Qt is to take when the environment
  // alone cannot tell it (a Wayland display and no X one). The constructor does it when it
  // makes the application itself.
  static void PickPlatformPlugin();

  // Whether Qt has a screen to open: a display server named in the environment, or a
  // platform plug-in picked by QT_QPA_PLATFORM. Without one Qt would abort.
  static bool DisplayAvailable();

  void SetTitle(const std::string& title) override;
  std::unique_ptr<FormPeer> CreateFormPeer(const TWindowDesign& design,
                                           FormEvents& events) override;
  std::unique_ptr<ControlPeer> CreateControlPeer(FormPeer& form, const TComponentDesign& design,
                                                 ControlEvents& events) override;
  // Shows the window at its designed place, then runs the loop until it has closed, or
  // until SIGTERM or SIGHUP has ended the program (EndOnSignal).
  int Run(FormPeer& mainForm) override;
  // Run's first half: the window shown and activated, the loop not entered (for tests,
  // which then drive the window themselves).
  void Show(FormPeer& mainForm);

  // Once the program is ending on a signal, or while the session manager's request lets
  // it ask nothing, the text goes to standard error instead: nobody is there to answer a
  // box during a log-off.
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  // The error box's least width for `caption`: the caption in a bold title font a
  // quarter larger than the window's text, and room for the frame's icon and buttons.
  static int ErrorBoxMinimumWidth(const QString& caption);
  void CancelMouseCapture() override;
  bool RunSaveDialog(SaveDialogRequest& request) override;
  void SetWaitCursor(bool on) override;
  // Input is held off by an event filter on the application; Esc anywhere asks to
  // cancel; the box is a QProgressDialog, modal, with its Cancel button.
  void BeginBusy(const std::string& text) override;
  bool BusyPump() override;
  void EndBusy() override;
  void ShellOpen(const std::string& file) override;
  // What the opener is handed for `file`: its absolute file:// URL, against the current
  // folder of the moment.
  static std::string OpenerAddress(const std::string& file);

  // The window the error box and the save dialog are modal over: the first form made,
  // while it lives; null before that.
  QWidget* MainWindow() const;

 private:
  // A log-off, a shutdown or `kill`: the close query, as the close box puts it, then the
  // end whatever it answers, since nothing can keep the window open against the end of
  // the session. A PDF being made is cancelled first. The loop ends with 0 when the query
  // let the window close, 1 when it refused (the values are not stored, and standard
  // error says why).
  void EndOnSignal();

  int argc_ = 1;
  char programName_[7] = "zorbal";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QApplication> ownApplication_;
  std::unique_ptr<QTranslator> qtTexts_;
  QPointer<QWidget> mainWindow_;
  FormEvents* mainFormEvents_ = nullptr;  // the main window's, while mainWindow_ lives
  std::unique_ptr<EndSignals> endSignals_;
  bool ending_ = false;      // a signal has ended the program
  int endStatus_ = 0;        // with this exit status
  bool noOneToAsk_ = false;  // error boxes go to standard error (ShowErrorBox)
  struct Busy;
  std::unique_ptr<Busy> busy_;
  // Where the save dialog opens next: the folder of the last save, for this run only.
  QString lastSaveFolder_;
};
