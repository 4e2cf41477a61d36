// The Qt window tests: real widgets on the offscreen platform (QT_QPA_PLATFORM=offscreen).
#include <QApplication>

#include "Suites.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  int failed = 0;
  for (auto* suite :
       {RunWindowTest, RunCommandsTest, RunSaveDialogTest, RunLifecycleTest, RunDesktopTest})
    failed += suite(argc, argv);
  return failed == 0 ? 0 : 1;
}
