// Only Qt-specific code here.
#include "platform/vcl/qt/SaveDialog.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include "platform/vcl/Dialogs.h"

namespace {

// As on Windows: centred across the screen of the window, a third of the spare height above
// it. Done when the dialog shows, at its final size; an explicit place also keeps Qt from
// centring it on its owner.
class PlaceAsOnWindows final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      const QRect area = dialog->screen()->availableGeometry();
      const QSize frame = dialog->frameGeometry().size();
      dialog->move(area.x() + (area.width() - frame.width()) / 2,
                   area.y() + (area.height() - frame.height()) / 3);
    }
    return false;
  }
};

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Pairs of description and patterns; a description without its patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return filters;
}

bool RunQtSaveDialog(QWidget* owner, SaveDialogRequest& request) {
  QFileDialog dialog(owner);
  // Qt's own dialog: the same on every desktop, and a test can drive it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An existing file is replaced without a question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowModality(Qt::ApplicationModal);

  const QStringList filters = QtNameFilters(request.Filter);
  dialog.setNameFilters(filters);
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  QString suffix = QString::fromStdString(request.DefaultExt);
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  // The default extension follows the chosen type, as on Windows: a name typed without
  // one gets the type's own ("*.pdf" gives "pdf"); a type of several patterns keeps it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
    const std::string own =
        ExtensionOfFileType(request.Filter, static_cast<int>(filters.indexOf(chosen)) + 1);
    dialog.setDefaultSuffix(own.empty() ? suffix : QString::fromStdString(own));
  });

  dialog.setDirectory(QDir::current());
  dialog.selectFile(QString::fromStdString(request.FileName));

  PlaceAsOnWindows placement;
  dialog.installEventFilter(&placement);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  request.FileName = QFileInfo(chosen.front()).absoluteFilePath().toStdString();
  request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}
