/*
 * Makes scratch folders for tests, switches the current directory for a scope, and reads, writes
 * and lists files whose names travel as UTF-8. A TempDir owns its folder from construction to
 * destruction. Destructors swallow filesystem errors through an error_code, since a throw there
 * would end the test program, while the constructors and helpers throw when a folder or file
 * cannot be made or opened.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testing_support {

namespace {
std::atomic<unsigned> counter{0};
}

TempDir::TempDir() {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // create_directory returns false without an error when the name is already taken, for instance
  // by another process with the same stamp. The counter moves on at each attempt, so a suffix of 0
  // is followed by 1 under the same stamp.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() /
                         ("zorbal-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code error;
  // A test may leave read-only files or folders behind; make them writable first.
  for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::end(it);
       it.increment(error)) {
    // The bits are added before the iterator advances, because the increment opens this folder to
    // go into it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

std::string TempDir::file(std::string_view name) const { return Utf8(path_ / PathOf(name)); }

// The old directory is saved before the change, so the destructor has somewhere to return to.
CurrentDirectory::CurrentDirectory(const fs::path& dir) : previous_(fs::current_path()) {
  fs::current_path(dir);
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code error;
  fs::current_path(previous_, error);
}

fs::path PathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(Utf8(entry.path().filename()));
  // directory_iterator gives no particular order; sorting by bytes lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string WriteProgram(const TempDir& folder, std::string_view name) {
  const std::string path = folder.file(name);
  // The name may hold folders: for "bin/tool" the folder bin must exist first, as opening a stream
  // creates none.
  fs::create_directories(PathOf(path).parent_path());
  WriteBytes(PathOf(path), "#!/bin/sh\n");
#ifndef _WIN32
  fs::permissions(PathOf(path), fs::perms(0755));
#endif
  return path;
}

void SetReadOnly(const fs::path& file, bool readOnly) {
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(file, write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

bool PermissionsIgnored(const fs::path& dir) {
#ifndef _WIN32
  static_cast<void>(dir);
  return ::geteuid() == 0;
#else
  // Under Wine the Unix user is out of sight: try what root alone can do.
  const fs::path probe = dir / "permission-probe";
  WriteBytes(probe, "x");
  SetReadOnly(probe, true);
  std::FILE* file = std::fopen(probe.string().c_str(), "r+b");
  if (file) std::fclose(file);
  SetReadOnly(probe, false);
  fs::remove(probe);
  return file != nullptr;
#endif
}

}  // namespace testing_support
