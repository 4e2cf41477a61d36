#pragma once
// RegistryApi over a file of our own (Linux): a .reg text file holding the user's keys.
//
// Reading needs no lock: opening a key reads the file, and the values read come from
// that reading; the file is only ever replaced whole, by rename. A file that has not
// changed since it was last read or written here (the same inode, size and times) is not
// read again: a start reads it once, and a close only when another program wrote it
// meanwhile.
//
// Writing goes in batches, one per open key. The key's first value set takes the lock
// (a lock file beside the settings file, shared with every running copy), re-reads the
// file under it, and the lock is then held until the key is closed (or another key is
// opened): every value set in between changes the settings in memory only, and the close
// replaces the file once, atomically (see ReplaceRegFile). So a running copy never
// drops another one's values, and a crash at any point leaves the old file or the new
// one. A close that changed nothing writes nothing. When the replace fails, CloseKey
// fails with the reason as its failure's, nothing of the batch is on disk, and the file
// is as it was; TRegistry names the batch's first value. The lock and every other
// failure of a write show at the SetValue that met them.
//
// A key that is missing is created in the file at once, when it is opened with
// CreateKey (under the lock, for that moment).
//
// A file that cannot be parsed (or is far too large to be settings) is never
// overwritten and never lost: the first read that finds it so moves it aside (see
// SetAsideRegFile), goes on as if there were no file, and leaves a notice for
// TakeNotice. Only regular files are read: a folder, FIFO or device at the settings file's path
// is left as it is, every open and every write fails naming it, and TakeNotice tells of
// it once.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry/RegistryApi.h"

class RegFileRegistryApi final : public RegistryApi {
 public:
  // `file` is the settings file's path (see DefaultRegFilePath); its folder is created (mode
  // 0700) when it is first written. A write waits at most `lockWait` for another
  // running copy's batch to end, then fails.
  explicit RegFileRegistryApi(std::string file,
                              std::chrono::milliseconds lockWait = std::chrono::seconds(5));
  // Writes a batch still open, as its close would.
  ~RegFileRegistryApi() override;
  RegFileRegistryApi(const RegFileRegistryApi&) = delete;
  RegFileRegistryApi& operator=(const RegFileRegistryApi&) = delete;

  Failure CreateKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  Failure QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size) override;
  Failure SetValue(RegKey key, std::string_view name, std::uint32_t type,
                   std::string_view data) override;
  Failure CloseKey(RegKey key) override;
  std::string TakeNotice() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
