#pragma once
// What the POSIX bodies that open files share with the file calls' own: only POSIX code
// includes this.

#include <string>

namespace file_api {

// The Windows error code that the failure `error` (an errno value) gives there.
int WindowsCodeOf(int error);
// The same for a failure on `path`: a missing file (ENOENT) is 3 when it is the folder
// that is missing, as Windows tells the two apart.
int WindowsCodeOf(int error, const std::string& path);
// open(2) with O_CLOEXEC added, tried again while a signal interrupts it: the
// descriptor, or -1 with errno set. For the other POSIX bodies that open files.
int OpenRetrying(const char* path, int flags, unsigned mode = 0);

}  // namespace file_api
