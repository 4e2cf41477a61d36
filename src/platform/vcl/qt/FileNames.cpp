// Only POSIX and Qt code here.
#include "platform/vcl/qt/FileNames.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <climits>

// Checks that a chosen path's folder exists, then that the name fits that folder's limit,
// returning a Russian message or an empty string; pathconf's -1, for an error or no limit, becomes
// NAME_MAX.
int NameBytesIn(const QString& folder) {
  const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  return most > 0 && most < INT_MAX ? static_cast<int>(most) : NAME_MAX;
}

QString ChosenNameProblem(const QString& typed, const QString& chosen) {
  const QFileInfo file(chosen);
  if (!QFileInfo(file.absolutePath()).isDir()) {
    // A slash matters only once the folder is missing: a typed path into an existing folder
    // passes.
    if (typed.contains(QLatin1Char('/')))
      return QStringLiteral(
          "Имя файла не может содержать знак «/». Уберите его или замените другим знаком.");
    return QStringLiteral("Папка «%1» не найдена.").arg(file.absolutePath());
  }
  const int room = NameBytesIn(file.absolutePath());
  // Encoded bytes count, not characters: in UTF-8, 130 Russian letters take 260 bytes and exceed a
  // limit of 255.
  if (QFile::encodeName(file.fileName()).size() > room)
    return QStringLiteral(
               "Имя файла слишком длинное. Сократите его: имя файла здесь занимает не больше "
               "%1 байт, а русская буква — 2 байта.")
        .arg(room);
  return {};
}
