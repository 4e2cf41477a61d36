// Only Qt-specific code here.
#include "platform/vcl/qt/SaveDialog.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "platform/rtl/Utf8.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/qt/FileDialogColumns.h"
#include "platform/vcl/qt/FileNames.h"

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

// The side bar: the places a student saves to. The home folder, the XDG user folders
// (under the names the desktop gave them, Russian on a Russian desktop), and the folder
// the working file is in. A folder that is missing, or the same as one before it (a
// desktop folder that is the home folder), is left out.
QList<QUrl> Places() {
  const QString paths[] = {
      QDir::homePath(),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
      QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
      QDir::currentPath(),
  };
  QList<QUrl> places;
  for (const QString& path : paths) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) continue;
    const QUrl place = QUrl::fromLocalFile(QDir(path).canonicalPath());
    if (!places.contains(place)) places << place;
  }
  return places;
}

// A name of a piece of coursework, as long as students type them: the detail view's
// name column shows one of this length whole.
QString LongName() { return QStringLiteral("Титульный лист курсовой работы по физике.html"); }

// The detail view, its name column wide enough for LongName() beside its icon.
void WidenNameColumn(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files == nullptr) return;
  QHeaderView* header = files->header();
  const QFontMetrics metrics = files->fontMetrics();
  header->resizeSection(0, metrics.horizontalAdvance(LongName()) + files->iconSize().width() +
                               4 * metrics.averageCharWidth());
}

// The side bar no narrower than its longest place name ("Рабочий стол") beside its icon.
void WidenSideBar(QFileDialog& dialog, const QList<QUrl>& places) {
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (sidebar == nullptr) return;
  const QFontMetrics metrics = sidebar->fontMetrics();
  int widest = 0;
  for (const QUrl& place : places)
    widest = std::max(widest, metrics.horizontalAdvance(QFileInfo(place.toLocalFile()).fileName()));
  sidebar->setMinimumWidth(widest + sidebar->iconSize().width() + 6 * metrics.averageCharWidth() +
                           sidebar->verticalScrollBar()->sizeHint().width());
}

// When the dialog shows, laid out at its first size: it grows by what the columns lack,
// so that every column shows without scrolling sideways, as far as the screen allows.
class FitColumnsOnShow final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int missing = files->header()->length() - files->viewport()->width();
        // Never past the screen: a narrow screen scrolls sideways instead.
        const int most = dialog->screen()->availableGeometry().width();
        if (missing > 0)
          dialog->resize(std::min(dialog->width() + missing, most), dialog->height());
      }
    }
    return false;
  }
};

// The dialog's own check of the name, as the Windows dialog has: a name the file system
// cannot take keeps the dialog open, and a message says why.
class CheckedSaveDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    const QStringList chosen = selectedFiles();
    const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A folder named in the box is opened by Qt's own accept.
    if (typed != nullptr && chosen.size() == 1 && !QFileInfo(chosen.front()).isDir()) {
      const QString problem = ChosenNameProblem(typed->text(), chosen.front());
      if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), problem, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
      }
    }
    QFileDialog::accept();
  }
};

// The extensions (without periods) of the filter's types that have one.
QStringList Extensions(const std::string& filter, qsizetype types) {
  QStringList extensions;
  for (int type = 1; type <= types; ++type) {
    const std::string own = ExtensionOfFileType(filter, type);
    if (!own.empty()) extensions << QString::fromStdString(own);
  }
  return extensions;
}

// The proposal, cut at a character so that it fits a file name's room in `folder` with the
// longest extension the dialog may add (and its period): whatever type the student picks,
// the name that comes back fits. A name that has an extension of its own gets none added;
// when the type changes, Qt puts the type's extension in place of that one, at least a
// byte long, so the name grows by less than the room kept.
std::string ProposalThatFits(const std::string& proposal, const QString& folder,
                             const QStringList& extensions, const QString& defaultSuffix) {
  qsizetype longest = defaultSuffix.toUtf8().size();
  for (const QString& extension : extensions)
    longest = std::max(longest, extension.toUtf8().size());
  const qsizetype room = NameBytesIn(folder) - (longest > 0 ? longest + 1 : 0);
  return std::string(
      utf8::CutToBytes(proposal, static_cast<std::size_t>(std::max<qsizetype>(room, 0))));
}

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

bool RunQtSaveDialog(QWidget* owner, SaveDialogRequest& request, QString& lastFolder) {
  CheckedSaveDialog dialog(owner);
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

  const QStringList extensions = Extensions(request.Filter, filters.size());
  const QList<QUrl> places = Places();
  dialog.setSidebarUrls(places);
  WidenSideBar(dialog, places);
  WidenNameColumn(dialog);
  ShowDetailColumnsInRussian(dialog, extensions);

  // The folder of the last save of this session, while it is there; the current folder
  // (the working file's) before that.
  const bool lastFolderThere = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir();
  const QString folder = lastFolderThere ? lastFolder : QDir::currentPath();
  dialog.setDirectory(folder);
  dialog.selectFile(QString::fromStdString(
      ProposalThatFits(request.FileName, folder, extensions, dialog.defaultSuffix())));

  PlaceAsOnWindows placement;
  dialog.installEventFilter(&placement);
  // The filter installed last sees the event first: the dialog is placed at its final size.
  FitColumnsOnShow fitColumns;
  dialog.installEventFilter(&fitColumns);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  const QFileInfo file(chosen.front());
  request.FileName = file.absoluteFilePath().toStdString();
  lastFolder = file.absolutePath();
  request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}
