#pragma once
// RegistryApi over a file of our own (Linux): a .reg text file holding the
// user's keys, read under a lock when a key is opened and written through, under
// the same lock, at every value set (re-read, apply that one value, replace the
// file atomically). A running copy therefore never drops another one's values,
// every set that returned success is on disk, and a failed write is reported at
// the value that could not be stored.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry/RegistryApi.h"

class StoreRegistryApi final : public RegistryApi {
 public:
  // `file` is the store's path (see DefaultStorePath); its folder is created
  // (mode 0700) when a key is first opened.
  explicit StoreRegistryApi(std::string file);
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
  // The rest lives in the .cpp; declared here only so the class has a size.
  struct State;
  std::unique_ptr<State> state_;
  std::string lastErrorDetail_;
};
