#pragma once
// Replacing a file in one step. The new contents go to a temporary file of a unique
// name beside the target, and only that finished file, flushed to disk, is renamed over
// the target. Whatever happens part-way (a failure, a crash, a kill), the target is
// either as it was or the new file whole, and a replacement not committed removes its
// temporary file. Used by the Linux settings file and the PDF and Word writers.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/FileApi.h"

class FileReplacement {
 public:
  FileReplacement() = default;
  // Removes the temporary file unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Who may read the new file, on POSIX. OwnerOnly: mode 0600, for a file that is the
  // user's alone (the settings). UserDefault: what any new file of the user gets, 0666
  // less the umask (or the folder's default ACL), as the document and its HTML copies
  // get. On Windows the file takes its folder's rights either way.
  enum class Permissions { OwnerOnly, UserDefault };

  // Whether another program holds `target` open so that it cannot be replaced now: on
  // Windows, one that opened it without sharing its deletion, as PDF viewers commonly
  // do. Never on POSIX, where a rename replaces a file that is open.
  static bool HeldOpen(const std::string& target);

  // Creates an empty temporary file beside `target` ("<target>.tmp-" and six random
  // characters, the target's name cut short when the whole would pass the system's
  // limit for one name), open for Write, and held so that no other program takes it for
  // a leftover (RemoveLeftovers, which runs first). A symbolic link at `target` is
  // followed: the file it names is the one replaced, and the link stays; on POSIX, a link
  // in a folder that is sticky and writable by all only when it is our user's or the
  // folder owner's, as the kernel's protected_symlinks rule has it (otherwise access
  // denied). A target that exists but may not be written (read-only) is refused, here
  // and again at Commit.
  //
  // Begin, Write and Commit report a failure with the Windows error code that EInOutError
  // carries (on POSIX the code the same failure gives there: a missing folder is 3) and
  // "<path>: <the system's words>". The path is the target, or its folder when the folder
  // is at fault; never the temporary's random name, so that the same failure reads the
  // same each time.
  Failure Begin(const std::string& target, Permissions permissions = Permissions::OwnerOnly);

  // The temporary file. Empty before Begin.
  const std::string& TemporaryPath() const { return temporary_; }
  // Appends to the temporary file.
  Failure Write(std::string_view bytes);

  // Flushes the temporary file to disk and renames it over the target; on POSIX the new
  // file first takes an existing target's permission bits (never more than it had; for
  // OwnerOnly at most 0600) and, where we may set them, its owner and group, and the
  // folder is flushed too, so that the rename itself survives a power cut. False when
  // a step fails: the temporary file is then gone and the target as it was, except
  // when only that last flush of the folder failed (the new file is in place, but may
  // not survive a power cut).
  Failure Commit();

  // The whole of `bytes` in place of `target` in one step (Begin, Write, Commit), and
  // the failure of the step that failed.
  static Failure ReplaceWith(const std::string& target, std::string_view bytes,
                             Permissions permissions);

  // Removes the temporaries that replacements of `target` which never ended (a killed
  // run) left beside it: files of the temporaries' own name pattern, of our user, that
  // no running replacement holds (on POSIX each writer holds an open-file-description
  // lock on its temporary; on Windows it keeps it open without sharing its deletion).
  // Begin does this itself.
  static void RemoveLeftovers(const std::string& target);

 private:
  // Takes the temporary file away; `error` is the system's (errno, or GetLastError).
  Failure Fail(const std::string& path, int error);
  // The same for a failed file call, whose code and words are its own.
  Failure Fail(const std::string& path, const Failure& failure);

  std::string target_;     // the file renamed onto: a link's target, resolved
  std::string temporary_;  // "" when there is none (not begun, committed or removed)
  file_api::FileHandle handle_;
  Permissions permissions_ = Permissions::OwnerOnly;  // as Begin was asked
};
