#pragma once
// RegistryApi over a file of our own (Linux): a .reg text file holding the
// user's keys. Opening a key reads the file; the values read come from that
// reading. Every value set is written through at once, under a lock: re-read
// the file, apply that one value, replace the file atomically. So a running
// copy never drops another one's values, every set that returned success is on
// disk, and a write that fails is reported at the value that could not be
// stored (a key's close has nothing left to write, so it cannot fail).
// A file that cannot be parsed is never written: every open and every set fails
// and LastErrorDetail names the file and the line.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry/RegistryApi.h"

class StoreRegistryApi final : public RegistryApi {
 public:
  // `file` is the store's path (see DefaultStorePath); its folder is created
  // (mode 0700) when a key is first created. A write waits at most `lockWait`
  // for another running copy's write to end, then fails.
  explicit StoreRegistryApi(std::string file,
                            std::chrono::milliseconds lockWait = std::chrono::seconds(5));
  ~StoreRegistryApi() override;
  StoreRegistryApi(const StoreRegistryApi&) = delete;
  StoreRegistryApi& operator=(const StoreRegistryApi&) = delete;

  long CreateKey(RegKey parent, std::string_view path, RegKey& key) override;
  long OpenKey(RegKey parent, std::string_view path, RegKey& key) override;
  long QueryValue(RegKey key, std::string_view name, std::uint32_t* type, void* data,
                  std::uint32_t* size) override;
  long SetValue(RegKey key, std::string_view name, std::uint32_t type,
                std::string_view data) override;
  long CloseKey(RegKey key) override;
  std::string LastErrorDetail() const override { return lastErrorDetail_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string lastErrorDetail_;
};
