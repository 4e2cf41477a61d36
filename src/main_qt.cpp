// The Linux main block: Qt 6 Widgets for the window, the settings file of our own in place
// of the registry. Everything after that choice is the start-up both platforms share.
#include <cstdio>
#include <memory>

#include "Zorbal.h"
#include "platform/registry/store/StorePath.h"
#include "platform/registry/store/StoreRegistryApi.h"
#include "platform/vcl/qt/QtPlatform.h"

int main() {
  // Qt aborts when it has no screen; a plain line on stderr says why instead.
  if (!QtPlatform::DisplayAvailable()) {
    std::fputs("zorbal: no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM\n", stderr);
    return 1;
  }
  QtPlatform platform(std::make_unique<StoreRegistryApi>(DefaultStorePath()));
  return RunZorbal(platform);
}
