#pragma once
// Internal: where the PDF's browser runs and as whom, the part of the PDF writer that
// differs by platform. Bodies: PdfFiles_posix.cpp, PdfFiles_win32.cpp.
//
// The browser is given a folder of its own for its profile, its settings and its
// temporary files, inside a private folder of ours; nothing of the page is written there,
// and nothing it writes is read. Run by root, the browser runs under a user id of its own
// (POSIX), and root never opens, changes or follows a path inside the browser's folder:
// what is left there is removed by a child that has taken the browser's id, and root
// removes only the emptied folders, through descriptors it opened before it handed them over.

#include <memory>
#include <string>
#include <vector>

namespace pdf_files {

// Who the browser runs as: -1, as ourselves. As root (POSIX), an id of a range of our own
// that no account names and no process uses, reserved for the run while this lives.
class BrowserUser {
 public:
  // As root: throws EPdfError (NoBrowserUser) when no id of the range is free.
  BrowserUser();
  ~BrowserUser();
  BrowserUser(const BrowserUser&) = delete;
  BrowserUser& operator=(const BrowserUser&) = delete;

  long long User() const { return user_; }
  long long Group() const { return group_; }

 private:
  long long user_ = -1;
  long long group_ = -1;
  int lock_ = -1;
};

// A private folder of ours in the system's temporary folder, with the browser's own folder
// inside, which the browser's user owns. Removed with everything in it when this goes;
// one that a killed run left goes at the next run. Throws EPdfError naming the temporary
// folder and the reason when it cannot be made.
class BrowserFolder {
 public:
  explicit BrowserFolder(const BrowserUser& browser);
  ~BrowserFolder();
  BrowserFolder(const BrowserFolder&) = delete;
  BrowserFolder& operator=(const BrowserFolder&) = delete;

  // The browser's own folder: its profile and temporary files go below it.
  const std::string& Own() const { return own_; }
  // The browser's profile folder, inside its own.
  std::string Profile() const;
  // What the browser's environment needs so that nothing of it lands in the user's own
  // folders, only below its own folder: its settings, caches and temporary files.
  std::vector<std::string> Environment() const;

  struct Parts;

 private:
  void Remove();

  const BrowserUser& browser_;
  std::unique_ptr<Parts> parts_;
  std::string own_;
};

// Removes the private folders that runs which were killed left behind: the ones of ours
// that nobody holds any more.
void RemoveLeftFolders();

}  // namespace pdf_files
