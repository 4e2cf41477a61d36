// The Linux main block: Qt 6 Widgets for the window, the settings file of our own in place
// of the registry. Everything after that choice is the start-up both platforms share.
#include <QGuiApplication>
#include <cstdio>

#include "StartOptions.h"
#include "Zorbal.h"
#include "platform/registry/regfile/RegFilePath.h"
#include "platform/registry/regfile/RegFileRegistryApi.h"
#include "platform/vcl/qt/MenuWorkFolder.h"
#include "platform/vcl/qt/QtPlatform.h"

int main(int argc, char** argv) {
  const StartOptions options = ReadStartOptions(argc, argv);
  if (!options.answer.empty()) {
    std::fputs(options.answer.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Qt aborts when it has no screen; a plain line on stderr says why instead.
  if (!QtPlatform::DisplayAvailable()) {
    std::fputs("zorbal: no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM\n", stderr);
    return 1;
  }
  if (options.fromMenu) EnterMenuWorkFolder();
  // The Wayland app id: the desktop matches the window to its entry, icon and name by it.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZORBAL_APP_ID));
  RegFileRegistryApi registry(DefaultRegFilePath());
  QtPlatform platform;
  return RunZorbal(platform, registry);
}
