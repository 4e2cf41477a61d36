#pragma once
// Test support: a fresh folder under the system's temporary folder, removed with
// everything in it when the object goes away, plus small file helpers.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 path of a name inside the folder, as the program's own calls take it.
  std::string file(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// Makes a folder the current directory for the life of the object, then goes back.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// The program's paths are UTF-8 strings; std::filesystem's, on Windows, are not.
std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8(const std::filesystem::path& path);

// The names of what a folder holds, sorted (UTF-8).
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// A file that counts as a program (a script, executable on POSIX) at `name` inside
// `folder`, its folders made; its UTF-8 path.
std::string WriteProgram(const TempDir& folder, std::string_view name);
// Clears or sets the write permission bits (the read-only attribute on Windows).
void SetReadOnly(const std::filesystem::path& file, bool readOnly);

// Whether the permission bits fail to bind us, so that "File access denied" cannot be
// seen: root ignores them, natively and under Wine alike. `dir` is a scratch folder.
bool PermissionsIgnored(const std::filesystem::path& dir);

}  // namespace testing_support
