#pragma once
// What the POSIX bodies that open files share with the file calls' own: only POSIX code
// includes this.

#include <string>

namespace file_api {

// The Windows error code that the failure `error` (an errno value) on `path` gives there:
// a missing file (ENOENT) is 3 when it is the folder that is missing, as Windows tells the
// two apart.
int WindowsCodeOf(int error, const std::string& path);
// An open-file-description lock of `type` (F_RDLCK, F_WRLCK) on the whole file, however far
// it grows, not waited for: it also holds between two descriptors of one process, which
// classic POSIX record locks do not, and the kernel lets it go however the holder ends.
// 0, EAGAIN when another holds a conflicting one, or another errno (a file system that
// keeps no such locks).
int LockWhole(int fd, short type);
// open(2) with O_CLOEXEC added, tried again while a signal interrupts it: the
// descriptor, or -1 with errno set. For the other POSIX bodies that open files.
int OpenRetrying(const char* path, int flags, unsigned mode = 0);

}  // namespace file_api
