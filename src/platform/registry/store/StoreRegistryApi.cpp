#include "platform/registry/store/StoreRegistryApi.h"

#include <map>

#include "platform/registry/RegistryData.h"
#include "platform/registry/store/Hive.h"
#include "platform/registry/store/RegFile.h"
#include "platform/registry/store/StoreFile.h"

namespace {

constexpr const char* kCurrentUserName = "HKEY_CURRENT_USER";

// A line break would end the name's line in the file, and the file holds no NULs.
bool FitsTheFile(std::string_view name) {
  return name.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

std::string FolderOf(const std::string& file) {
  const auto slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

struct StoreRegistryApi::State {
  std::string file;
  std::string lockFile;
  std::string folder;
  std::chrono::milliseconds lockWait;
  HiveKey hive;                            // the file as this object last read or wrote it
  std::map<std::uintptr_t, KeyPath> keys;  // open keys, by handle: the full path from the top
  std::uintptr_t lastHandle = 0;

  // Reads and parses the file; a missing file is an empty hive.
  long Load(HiveKey& loaded, std::string& detail) const {
    std::string bytes;
    switch (ReadStoreFile(file, bytes, detail)) {
      case ReadOutcome::Missing:
        loaded = HiveKey{};
        return kErrorSuccess;
      case ReadOutcome::Failed:
        return kErrorAccessDenied;
      case ReadOutcome::Read:
        break;
    }
    RegFileError error;
    if (!ParseRegFile(bytes, loaded, error)) {
      detail = file + ", line " + std::to_string(error.line) + ": " + error.what;
      return kErrorBadDatabase;
    }
    return kErrorSuccess;
  }

  // Under the lock: re-reads the file, applies one change and writes it back.
  template <typename Change>
  long Update(Change change, std::string& detail) {
    if (!MakeStoreFolder(folder, detail)) return kErrorAccessDenied;
    StoreLock lock;
    if (!lock.Acquire(lockFile, lockWait, detail)) return kErrorAccessDenied;
    HiveKey updated;
    if (const long result = Load(updated, detail); result != kErrorSuccess) return result;
    change(updated);
    if (!ReplaceStoreFile(file, FormatRegFile(updated), detail)) return kErrorAccessDenied;
    hive = std::move(updated);
    return kErrorSuccess;
  }

  // The full path of `path` below `parent`; false for a handle we did not give out.
  bool Resolve(RegKey parent, std::string_view path, KeyPath& full) const {
    if (parent == kCurrentUserKey) {
      full = {kCurrentUserName};
    } else {
      const auto found = keys.find(static_cast<std::uintptr_t>(parent));
      if (found == keys.end()) return false;
      full = found->second;
    }
    for (auto& part : SplitKeyPath(path)) full.push_back(std::move(part));
    return true;
  }

  RegKey Register(KeyPath path) {
    do {
      ++lastHandle;
    } while (lastHandle == static_cast<std::uintptr_t>(kCurrentUserKey) || lastHandle == 0);
    keys.emplace(lastHandle, std::move(path));
    return static_cast<RegKey>(lastHandle);
  }

  long OpenOrCreate(RegKey parent, std::string_view path, bool create, RegKey& key,
                    std::string& detail) {
    KeyPath full;
    if (!Resolve(parent, path, full)) return kErrorInvalidHandle;
    for (const auto& part : full) {
      if (!FitsTheFile(part)) return kErrorInvalidParameter;
    }
    // Reading needs no lock: the file is only ever replaced whole.
    HiveKey loaded;
    if (const long result = Load(loaded, detail); result != kErrorSuccess) return result;
    if (FindKey(loaded, full) != nullptr) {
      hive = std::move(loaded);
    } else if (!create) {
      return kErrorFileNotFound;
    } else {
      // A key comes into being in the file when it is created, values or not.
      const long result = Update(
          [&](HiveKey& updated) {
            bool changed = false;
            ::CreateKey(updated, full, changed);
          },
          detail);
      if (result != kErrorSuccess) return result;
    }
    key = Register(std::move(full));
    return kErrorSuccess;
  }
};

StoreRegistryApi::StoreRegistryApi(std::string file, std::chrono::milliseconds lockWait)
    : state_(std::make_unique<State>()) {
  state_->folder = FolderOf(file);
  state_->lockFile = file + ".lock";
  state_->file = std::move(file);
  state_->lockWait = lockWait;
}

StoreRegistryApi::~StoreRegistryApi() = default;

long StoreRegistryApi::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  lastErrorDetail_.clear();
  return state_->OpenOrCreate(parent, path, true, key, lastErrorDetail_);
}

long StoreRegistryApi::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  lastErrorDetail_.clear();
  return state_->OpenOrCreate(parent, path, false, key, lastErrorDetail_);
}

long StoreRegistryApi::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                  void* data, std::uint32_t* size) {
  lastErrorDetail_.clear();
  const auto found = state_->keys.find(static_cast<std::uintptr_t>(key));
  if (found == state_->keys.end()) return kErrorInvalidHandle;
  const HiveKey* hiveKey = FindKey(state_->hive, found->second);
  const HiveValue* value = hiveKey != nullptr ? hiveKey->FindValue(name) : nullptr;
  if (value == nullptr) return kErrorFileNotFound;
  return CopyValueOut(value->type, ToCallerData(value->type, value->data), type, data, size);
}

long StoreRegistryApi::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                std::string_view data) {
  lastErrorDetail_.clear();
  const auto found = state_->keys.find(static_cast<std::uintptr_t>(key));
  if (found == state_->keys.end()) return kErrorInvalidHandle;
  if (!FitsTheFile(name)) return kErrorInvalidParameter;
  const KeyPath& path = found->second;
  std::string stored = ToStoredData(type, data);
  // Recreated if another program removed the key since we opened it.
  return state_->Update(
      [&](HiveKey& updated) {
        bool changed = false;
        ::CreateKey(updated, path, changed).SetValue(name, type, std::move(stored));
      },
      lastErrorDetail_);
}

long StoreRegistryApi::CloseKey(RegKey key) {
  if (key == kCurrentUserKey) return kErrorSuccess;
  return state_->keys.erase(static_cast<std::uintptr_t>(key)) == 1 ? kErrorSuccess
                                                                   : kErrorInvalidHandle;
}
