// POSIX body of pdf_files: only code for POSIX systems here.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "pdf/PdfFiles.h"
#include "platform/rtl/FileApi.h"
#include "platform/rtl/InOutError.h"

namespace pdf_files {

std::string MakePrivateFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  // mkdtemp: a new folder of mode 0700, never one that someone else made first.
  std::string pattern = (base / "zorbal-pdf-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) RaiseInOutError(file_api::WindowsCodeOf(errno));
  return pattern;
}

void RemoveAll(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
}

int WriteNew(const std::string& path, const std::string& bytes) {
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const int code = file_api::Open(path, file_api::Access::Write, handle)) return code;
  const int written = file_api::Write(handle, bytes.data(), bytes.size());
  const int closed = file_api::Close(handle);
  return written ? written : closed;
}

Head ReadHead(const std::string& path, std::size_t count) {
  Head head;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return head;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    head.size = info.st_size;
    head.bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::read(fd, head.bytes.data() + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    head.bytes.resize(done);
  }
  ::close(fd);
  return head;
}

// Even with a profile of its own, Chromium keeps its crash reports and the desktop
// settings cache in the user's XDG folders.
std::vector<std::string> BrowserEnvironment(const std::string& folder) {
  return {"XDG_CONFIG_HOME=" + folder + "/config", "XDG_CACHE_HOME=" + folder + "/cache"};
}

bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace pdf_files
