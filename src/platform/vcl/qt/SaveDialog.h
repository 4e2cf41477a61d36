#pragma once
// The save-file dialog over QFileDialog, and the translation of the component's filter
// ("description|pattern;pattern|...") into Qt's name filters ("description (pattern pattern)").

#include <QString>
#include <QStringList>
#include <string>

#include "platform/vcl/Platform.h"

class QWidget;

QStringList QtNameFilters(const std::string& filter);

// Modal over `owner`'s whole application. The proposal is the selected file, in
// `lastFolder` (the folder of the session's last save, which a confirmed save updates)
// or, before the first save, in the current folder, unless it names another; the
// current directory itself never changes.
bool RunQtSaveDialog(QWidget* owner, SaveDialogRequest& request, QString& lastFolder);
