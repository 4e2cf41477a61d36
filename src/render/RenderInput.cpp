#include "render/RenderInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/ScopedHandle.h"
#include "platform/rtl/WindowsErrors.h"

#ifdef _WIN32
#include <io.h>

#include "platform/rtl/Utf16.h"
#else
#include <unistd.h>
#endif

namespace render {
namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;
int OpenForReading(const std::string& path) {
  return _wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY);
}
int Status(int fd, FileStatus& status) { return _fstat64(fd, &status); }
long long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
void CloseFile(int fd) { _close(fd); }
bool IsRegular(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
#else
using FileStatus = struct stat;
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }
int Status(int fd, FileStatus& status) { return fstat(fd, &status); }
long long ReadSome(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
void CloseFile(int fd) { close(fd); }
bool IsRegular(const FileStatus& status) { return S_ISREG(status.st_mode); }
#endif

// A descriptor of the C run-time's, closed by it. Not the file calls' handle: the input
// is read through the run-time so that its failures read as the run-time's errno texts
// on both platforms ("No such file or directory"), and so that a file another program is
// writing can still be read, as _wopen shares it.
struct RunTimeFileTraits {
  using handle_type = int;
  static int Invalid() { return -1; }
  static bool IsValid(int fd) { return fd >= 0; }
  static void Close(int fd) { CloseFile(fd); }
};
using RunTimeFile = ScopedHandle<RunTimeFileTraits>;

constexpr std::size_t kChunk = 64 * 1024;

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

class Input {
 public:
  Input(const std::string& name) : name_(name) {}

  // Standard input is read, never closed: it is not ours.
  Failure Open(const std::string& path) {
    if (path == "-") return {};
    file_.reset(OpenForReading(path));
    if (!file_) return Failed(errno);
    fd_ = file_.get();
    return {};
  }

  Failure Failed(int error) const { return {kErrorInvalidData, name_ + ": " + std::strerror(error)}; }
  Failure TooLarge(std::size_t limit) const {
    return {kErrorInvalidData, name_ + ": larger than " + MiB(limit) + ", which is more than any fields"};
  }

  // The size of a regular file, or -1 for anything else.
  long long RegularSize() const {
    FileStatus status{};
    if (Status(fd_, status) != 0 || !IsRegular(status)) return -1;
    return static_cast<long long>(status.st_size);
  }

  // Reads up to `size` bytes into `buffer`, setting `done` to how many; fewer only at the
  // end of the input.
  Failure Fill(char* buffer, std::size_t size, std::size_t& done) const {
    done = 0;
    while (done < size) {
      const long long got = ReadSome(fd_, buffer + done, size - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return Failed(errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return {};
  }

 private:
  std::string name_;
  RunTimeFile file_;
  int fd_ = 0;
};

}  // namespace

Failure ReadInput(const std::string& path, const std::string& name, std::string& bytes,
                  std::size_t limit) {
  Input input(name);
  if (Failure failure = input.Open(path)) return failure;
  bytes.clear();
  std::size_t got = 0;
  const long long size = input.RegularSize();
  if (size >= 0) {
    if (static_cast<unsigned long long>(size) > limit) return input.TooLarge(limit);
    bytes.resize(static_cast<std::size_t>(size));
    if (Failure failure = input.Fill(bytes.data(), bytes.size(), got)) return failure;
    bytes.resize(got);
    // The usual end: the file is as large as it said. Only a file that grew meanwhile
    // reads on, by the rule for pipes.
    if (bytes.size() < static_cast<std::size_t>(size)) return {};
    char more = 0;
    if (Failure failure = input.Fill(&more, 1, got)) return failure;
    if (got == 0) return {};
    bytes.push_back(more);
  }
  // A pipe, a terminal or a device; or a file that grew while it was read.
  for (;;) {
    const std::size_t before = bytes.size();
    bytes.resize(before + kChunk);
    if (Failure failure = input.Fill(bytes.data() + before, kChunk, got)) return failure;
    bytes.resize(before + got);
    if (bytes.size() > limit) return input.TooLarge(limit);
    if (std::memchr(bytes.data() + before, '\0', got) != nullptr || got < kChunk) return {};
  }
}

Failure JsonText(std::string_view bytes, const std::string& name, std::string_view& text) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // JSON text starts with an ASCII character, so the NUL bytes around its first one tell
  // the encoding (RFC 4627, 3); UTF-32's marks first, as UTF-32LE's starts with UTF-16LE's.
  const auto zero = [&](std::size_t i) { return i < bytes.size() && bytes[i] == '\0'; };
  const bool utf32 = bytes.size() >= 4 && (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
                                           bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)) ||
                                           (!zero(0) && zero(1) && zero(2) && zero(3)) ||
                                           (zero(0) && zero(1) && zero(2) && !zero(3)));
  const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                     (bytes.size() >= 2 && zero(0) != zero(1));
  if (utf32 || utf16) {
    const std::string encoding = utf32 ? "UTF-32" : "UTF-16";
    return {kErrorInvalidData, name + ": " + encoding + " text; zorbal-render reads UTF-8 (iconv -f " +
                                   encoding + " -t UTF-8 converts it)"};
  }
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    return {kErrorInvalidData, name + ": a NUL byte at offset " + std::to_string(nul) +
                                   ": not UTF-8 JSON text"};
  }
  text = bytes;
  return {};
}

}  // namespace render
