#pragma once
// Internal: the few file-system steps of the PDF writer that differ by platform. The
// target itself is replaced by the shared primitive (platform/rtl/FileReplacement.h).
// Bodies: PdfFiles_posix.cpp, PdfFiles_win32.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/FileApi.h"

namespace pdf_files {

// Who the browser runs as. Root never runs it unsandboxed, and Chromium will not start
// its sandbox as root: it runs as the system's unprivileged user instead (POSIX), in a
// private folder that user owns. -1: as ourselves.
struct BrowserUser {
  long long user = -1;
  long long group = -1;
  bool missing = false;  // root, but no such user on the system
};
BrowserUser BrowserUserFor();

// A new folder under the system's temporary folder that only this user (and the
// browser's user) can enter, with an empty "tmp" folder inside for the browser's own
// temporary files. It is held while `hold` lives, so that another run's
// RemoveLeftFolders leaves it alone. Throws EPdfError naming the temporary folder and
// the reason when it cannot be made.
std::string MakePrivateFolder(const BrowserUser& browser, file_api::FileHandle& hold);
// Removes the folder and everything in it and lets go of it; failures are ignored.
void RemoveFolder(const std::string& path, file_api::FileHandle hold);
// Removes the private folders that runs which were killed left behind: the ones of this
// user that nobody holds any more.
void RemoveLeftFolders(const BrowserUser& browser);

// Writes `bytes` to a new file that the browser may read; 0 or the Windows error code.
int WriteNew(const std::string& path, const std::string& bytes, const BrowserUser& browser);

// A file the browser left, opened for reading without following a link and without
// blocking on whatever else it may be (a FIFO would block an open for good): its handle
// when it is a file of one name, else none, and `kind` says which.
enum class LeftKind { Missing, NotAFile, File };
file_api::FileHandle OpenLeft(const std::string& path, LeftKind& kind);

// Whether the file system of `folder` has run out of room (a little is kept back).
bool DiskFull(const std::string& folder);

// What the browser's environment needs so that nothing of it lands in the user's own
// folders, only below `folder`: its settings, caches and temporary files.
std::vector<std::string> BrowserEnvironment(const std::string& folder, const BrowserUser& browser);

}  // namespace pdf_files
