// The file calls built on the platform's own (FileApi_posix.cpp, FileApi_win32.cpp).

#include "platform/rtl/FileApi.h"

namespace file_api {

Failure ReadToEnd(NativeHandle handle, std::size_t limit, std::string& bytes) {
  char buffer[16 * 1024];
  while (bytes.size() <= limit) {
    std::size_t done = 0;
    if (Failure failure = Read(handle, buffer, sizeof buffer, done)) return failure;
    if (done == 0) break;
    bytes.append(buffer, done);
  }
  return {};
}

}  // namespace file_api
