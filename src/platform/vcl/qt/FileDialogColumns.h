#pragma once
// The save dialog's detail view: its columns in the program's Russian whatever the
// system's locale, each wide enough for every text it shows.

#include <QStringList>

class QFileDialog;

// Sizes and dates in the program's locale (Qt's file model takes the system's, English
// under LANG=C), a folder's type as "Папка" (Qt's Russian texts lack it), and each column
// of sizes, types and dates no narrower than its widest text: its heading, the longest
// size, a date, and the type of a folder and of each of `extensions` (without periods).
// Before the dialog shows.
void ShowDetailColumnsInRussian(QFileDialog& dialog, const QStringList& extensions);
