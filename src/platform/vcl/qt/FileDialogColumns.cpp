// Only Qt-specific code here.
#include "platform/vcl/qt/FileDialogColumns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace {

// The columns of Qt's file model.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// In kilobytes of 1024 bytes, as the desktops and Windows count: "2,44 кБ" (Qt's binary
// units keep their Latin "KiB" in Russian).
QString SizeText(qint64 bytes) {
  return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}
QString DateText(const QDateTime& time) { return QLocale().toString(time, QLocale::ShortFormat); }
QString FolderType() { return QStringLiteral("Папка"); }

// The file model's rows with the program's texts in place of the system locale's.
class ProgramLocaleColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        return files->isDir(source) ? QString() : SizeText(files->size(source));
      case kTypeColumn:
        return files->isDir(source) ? FolderType() : files->type(source);
      case kDateColumn:
        return DateText(files->lastModified(source));
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }
};

}  // namespace

void ShowDetailColumnsInRussian(QFileDialog& dialog, const QStringList& extensions) {
  // The dialog's own: it goes with the dialog.
  dialog.setProxyModel(new ProgramLocaleColumns(&dialog));

  auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files == nullptr) return;
  // The texts each column shows at their widest. A size has at most four digits before
  // its unit, and a short date always has the same digits.
  QStringList texts[kDateColumn + 1];
  for (const qint64 bytes :
       {Q_INT64_C(1023), Q_INT64_C(1023) << 10, Q_INT64_C(1023) << 20, Q_INT64_C(1023) << 30})
    texts[kSizeColumn] << SizeText(bytes);
  texts[kTypeColumn] << FolderType();
  const QMimeDatabase types;
  for (const QString& extension : extensions)
    texts[kTypeColumn] << types
                              .mimeTypeForFile(QStringLiteral("x.") + extension,
                                               QMimeDatabase::MatchExtension)
                              .comment();
  texts[kDateColumn] << DateText(QDateTime(QDate(2000, 12, 28), QTime(20, 58)));

  // A cell's text stands inside the focus frame's margin and a pixel on each side; a
  // character's width more keeps it off the next column.
  const QFontMetrics metrics = files->fontMetrics();
  const int frame = files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1;
  const int margins = 2 * frame + metrics.averageCharWidth();
  QHeaderView* header = files->header();
  for (int column = kSizeColumn; column <= kDateColumn; ++column) {
    int widest = header->sectionSizeHint(column);
    for (const QString& text : texts[column])
      widest = std::max(widest, metrics.horizontalAdvance(text) + margins);
    header->resizeSection(column, widest);
  }
}
