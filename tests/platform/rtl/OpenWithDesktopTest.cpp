#include "platform/rtl/OpenWithDesktop.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Sets PATH for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    if (const char* old = std::getenv("PATH")) saved_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() {
    if (saved_) {
      ::setenv("PATH", saved_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The states of this process's children, from /proc ("Z" for a zombie).
std::string ChildStates() {
  std::string states;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Any process of the machine may end between the listing and the read; its file then
    // reads as an error (ESRCH), which the stream reports by throwing.
    std::string stat;
    try {
      std::ifstream in(entry.path() / "stat");
      stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;
    }
    // pid (comm) state ppid ...: the name may hold blanks, so start after its ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
        std::to_string(parent) == self) {
      states += state;
    }
  }
  return states;
}

template <typename Condition>
bool WaitFor(Condition condition) {
  // A generous deadline for a loaded machine; a pass never waits for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(OpenWithDesktop, StartsXdgOpenWithTheFileAndLeavesNoZombie) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin";
  fs::create_directory(bin);
  const fs::path log = dir.path() / "log";
  const fs::path release = dir.path() / "release";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
  // The stand-in records its argument, then waits until the test lets it go:
  // OpenWithDesktop must have returned long before.
  WriteBytes(bin / "xdg-open",
             "#!/bin/sh\n"
             "printf '%s' \"$1\" > '" + log.string() + ".part'\n"
             "mv '" + log.string() + ".part' '" + log.string() + "'\n"
             "read line < '" + release.string() + "'\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  ASSERT_EQ(ChildStates(), "");

  const std::string file = "Титул 'a' \"b\" $HOME; *.html";
  {
    ScopedPath path(bin.string() + ":/usr/bin:/bin");
    OpenWithDesktop(file);
  }
  ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }));
  EXPECT_EQ(ReadBytes(log), file);  // one argument, untouched by any shell

  const int fifo = ::open(release.c_str(), O_WRONLY);
  ASSERT_GE(fifo, 0);
  ASSERT_EQ(::write(fifo, "\n", 1), 1);
  ::close(fifo);
  EXPECT_TRUE(WaitFor([] { return ChildStates().empty(); })) << "children left: " << ChildStates();
}

TEST(OpenWithDesktop, IgnoresAMissingXdgOpen) {
  TempDir dir;
  ScopedPath path(dir.path().string());
  OpenWithDesktop("temp.html");
  EXPECT_EQ(ChildStates(), "");
}

}  // namespace

#endif
