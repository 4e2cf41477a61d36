#pragma once
// The form's font: the layout was made for "MS Sans Serif" with 11-pixel characters at
// 96 pixels per inch. Linux has no such font; DejaVu Sans (or the system's sans serif,
// when it is missing) at the same pixel size carries Cyrillic and fits the 21-pixel
// edit boxes and 13-pixel labels of the design.

#include <QFont>

QFont DesignedFont();
