// Only Qt-specific code here.
#include "platform/vcl/qt/DesignedFont.h"

#include <QStringList>

QFont DesignedFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Pixels, not points: the design is in pixels and must not grow with the screen's DPI.
  font.setPixelSize(11);
  return font;
}
