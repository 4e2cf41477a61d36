// The file calls built on the platform's own (FileApi_posix.cpp, FileApi_win32.cpp).

#include "platform/rtl/FileApi.h"

namespace file_api {

int ReadToEnd(NativeHandle handle, std::size_t limit, std::string& bytes) {
  char buffer[16 * 1024];
  while (bytes.size() <= limit) {
    std::size_t done = 0;
    if (const int code = Read(handle, buffer, sizeof buffer, done)) return code;
    if (done == 0) return 0;
    bytes.append(buffer, done);
  }
  return 0;
}

}  // namespace file_api
