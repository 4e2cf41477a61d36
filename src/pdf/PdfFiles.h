#pragma once
// Internal: the few file-system steps of the PDF writer that differ by platform. The
// target itself is replaced by the shared primitive (platform/rtl/FileReplacement.h).
// Bodies: PdfFiles_posix.cpp, PdfFiles_win32.cpp.

#include <string>
#include <vector>

namespace pdf_files {

// A new folder under the system's temporary folder that only this user can enter.
// Throws EInOutError when it cannot be made.
std::string MakePrivateFolder();
// Removes a folder and everything in it; failures are ignored.
void RemoveAll(const std::string& path);
// Writes `bytes` to a new file; 0 or the Windows error code.
int WriteNew(const std::string& path, const std::string& bytes);
// The size and first bytes of a file; size -1 when it cannot be read.
struct Head {
  long long size = -1;
  std::string bytes;
};
Head ReadHead(const std::string& path, std::size_t count);
// What the browser's environment needs so that nothing of it lands in the user's own
// folders, only below `folder` (which need not exist yet).
std::vector<std::string> BrowserEnvironment(const std::string& folder);
// Chromium refuses to run its sandbox as root.
bool RunningAsRoot();

}  // namespace pdf_files
