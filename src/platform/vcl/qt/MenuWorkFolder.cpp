// Only Qt-specific code here.
#include "platform/vcl/qt/MenuWorkFolder.h"

#include <QStandardPaths>
#include <cstdio>
#include <system_error>

// Picks a folder under the user's documents and makes it the process's current folder, which
// relative file names then resolve against.
std::filesystem::path MenuWorkFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return std::filesystem::path(documents.toStdString()) / "Zorbal";
}

void EnterMenuWorkFolder() {
  const std::filesystem::path folder = MenuWorkFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Skipped after a failed creation, so that first error is the one printed below.
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "zorbal: %s: %s; the working file stays in the current folder\n",
                 folder.c_str(), error.message().c_str());
  }
}
