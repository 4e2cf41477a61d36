#pragma once
// What the Qt window tests share: one start of the program on the offscreen screen, in a
// fresh current folder with a fresh settings folder, and a way to answer the modal
// windows (error box, save dialog) that a command opens from inside its handler.

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "platform/registry/RegistryApi.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/qt/QtPlatform.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

// The Qt platform with the shell's "open" recorded (a test starts no browser) and the
// busy steps counted.
class RecordingQtPlatform final : public QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  void ShellOpen(const std::string& file) override { shellOpens.push_back(file); }
  // Counted: each PDF a command makes starts one busy step.
  void BeginBusy(const std::string& text) override {
    ++busySteps;
    QtPlatform::BeginBusy(text);
  }
  std::vector<std::string> shellOpens;
  int busySteps = 0;
};

// A temporary folder with "work" (the current directory) and "config" (XDG_CONFIG_HOME,
// so the settings file is a fresh one) inside.
class TestFolders {
 public:
  TestFolders();
  const testing_support::TempDir& Root() const { return root_; }
  std::filesystem::path Work() const { return root_.path() / "work"; }
  std::string SettingsFile() const;  // where the program keeps its settings here

 private:
  testing_support::TempDir root_;
  testing_support::CurrentDirectory current_;
  testing_support::ScopedEnvironment config_;
};

// The main block's steps up to the loop: the application titled, Form1 created over the
// settings-file registry (or the one given) and its window shown and active. The test then acts
// as the user; the loop is QtTest's.
class StartedWindow {
 public:
  explicit StartedWindow(
      std::function<std::unique_ptr<RegistryApi>(const std::string& storeFile)> registry = {});
  ~StartedWindow();

  TForm1& Form() const { return *Form1; }
  QWidget& Window() const;
  RecordingQtPlatform& Platform() { return platform_; }
  const TestFolders& Folders() const { return folders_; }
  // The widget the design row of that name made; null when there is none.
  template <class Widget>
  Widget* Find(const char* name) const {
    return Window().findChild<Widget*>(QString::fromUtf8(name));
  }

 private:
  TestFolders folders_;
  std::unique_ptr<RegistryApi> registry_;
  RecordingQtPlatform platform_;
  TApplication application_;
};

// A test class whose every test function meets the window freshly started, and leaves
// nothing of it to the next.
class StartedWindowTest : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<StartedWindow> started_;

 private slots:
  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }
};

// Types `text` into `widget`, one key press per character, as a keyboard with the right
// layout does (QTest::keyClicks takes Latin-1 only).
void TypeText(QWidget* widget, const QString& text);

// Acts on the next modal window as soon as it shows, from inside the modal loop that
// runs it. A QtTest check cannot fail from there, so `act` records what it sees and
// the test checks it afterwards. Stops watching when it goes out of scope.
class WhenModalShows {
 public:
  explicit WhenModalShows(std::function<void(QWidget& modal)> act);
  bool Seen() const { return seen_; }

 private:
  QTimer poll_;
  std::function<void(QWidget&)> act_;
  bool seen_ = false;
};
