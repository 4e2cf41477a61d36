#include "platform/registry/regfile/RegFileRegistryApi.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/registry/RegistryData.h"
#include "platform/registry/regfile/Hive.h"
#include "platform/registry/regfile/RegFile.h"
#include "platform/registry/regfile/RegFileDisk.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/PathFolder.h"

namespace {

constexpr const char* kCurrentUserName = "HKEY_CURRENT_USER";

// A line break would end the name's line in the file, and the file holds no NULs.
bool FitsTheFile(std::string_view name) {
  return name.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

}  // namespace

struct RegFileRegistryApi::State {
  std::string file;
  std::string lockFile;
  std::string folder;
  std::chrono::milliseconds lockWait;
  HiveKey hive;  // the file as last read, with the open batch applied
  // The version of the file that reading was of (or that was written last); none when
  // there was no file. The file is read again only once it has changed (see Refresh).
  std::optional<RegFileStamp> stamp;
  std::map<std::uintptr_t, KeyPath> keys;  // open keys, by handle: the full path from the top
  std::uintptr_t lastHandle = 0;

  // The open batch: the key whose values it holds (0: none), the lock it holds and the
  // file as it was read under that lock.
  std::uintptr_t batchKey = 0;
  RegFileLock lock;
  HiveKey batchBase;

  std::string notice;         // for TakeNotice
  bool toldUnusable = false;  // the notice of a file that stays in the way is given once
  bool swept = false;         // the leftovers of killed runs removed, at the first open

  // What a run killed while it replaced the file left beside it, removed at the start
  // under the lock, whether or not this run ever writes: under the lock no other copy
  // can be replacing the file, and each replacement holds its own temporary besides
  // (FileReplacement::RemoveLeftovers). The start never waits for it: a copy that holds
  // the lock now is writing, and the next start sweeps. No folder yet: nothing is left.
  void SweepOnce() {
    if (swept) return;
    swept = true;
    RegFileLock moment;
    std::string ignored;
    if (moment.Acquire(lockFile, std::chrono::milliseconds(0), ignored))
      FileReplacement::RemoveLeftovers(file);
  }

  void TellOnce(std::string text) {
    if (toldUnusable) return;
    toldUnusable = true;
    notice = std::move(text);
  }

  // Reads and parses the file; a missing file is an empty hive, of no version.
  // `locked`: the caller holds the lock already.
  long Read(HiveKey& loaded, std::optional<RegFileStamp>& version, std::string& detail,
            bool locked) {
    std::string bytes;
    RegFileStamp read;
    switch (ReadRegFile(file, bytes, read, detail)) {
      case ReadOutcome::Missing:
        loaded = HiveKey{};
        version.reset();
        return kErrorSuccess;
      case ReadOutcome::Failed:
        return kErrorAccessDenied;
      case ReadOutcome::NotRegular:
        // Not ours to move or replace: it may be there on purpose.
        TellOnce(
            "The settings file could not be read, and no settings can be stored while it "
            "is there.\n" +
            detail);
        return kErrorAccessDenied;
      case ReadOutcome::TooLarge:
        return Unreadable(loaded, version, detail, locked);
      case ReadOutcome::Read:
        break;
    }
    RegFileError error;
    if (ParseRegFile(bytes, loaded, error)) {
      version = read;
      return kErrorSuccess;
    }
    detail = file + ", line " + std::to_string(error.line) + ": " + error.what;
    return Unreadable(loaded, version, detail, locked);
  }

  // A file that cannot be the settings file as it is: kept under a name of its own, and
  // the settings go on without it.
  long Unreadable(HiveKey& loaded, std::optional<RegFileStamp>& version, std::string& detail,
                  bool locked) {
    if (!locked) {
      // Another copy may be replacing it this very moment: look again under the lock.
      RegFileLock moment;
      std::string why;
      if (!moment.Acquire(lockFile, lockWait, why)) return CannotSetAside(detail, why);
      return Read(loaded, version, detail, true);
    }
    std::string kept;
    std::string why;
    if (!SetAsideRegFile(file, kept, why)) return CannotSetAside(detail, why);
    notice = "The settings file could not be read; it has been kept as " + kept +
             ", and the settings start afresh.\n" + detail;
    loaded = HiveKey{};
    version.reset();
    return kErrorSuccess;
  }

  // The file stays where it is, unread, and is never written: every open fails with
  // the file and line, and so does every write.
  long CannotSetAside(const std::string& detail, const std::string& why) {
    TellOnce(
        "The settings file could not be read, nor kept aside, so no settings can be "
        "stored until it is repaired or removed.\n" +
        detail + "\n" + why);
    return kErrorBadDatabase;
  }

  // Ends the open batch: replaces the file once when the batch changed anything, and
  // lets the lock go either way.
  long Commit(std::string& detail) {
    long result = kErrorSuccess;
    if (!(hive == batchBase)) {
      if (ReplaceRegFile(file, FormatRegFile(hive), detail)) {
        NoteWritten();
      } else {
        hive = std::move(batchBase);  // what the file still holds
        result = kErrorAccessDenied;
      }
    }
    batchBase = HiveKey{};
    batchKey = 0;
    lock.Release();
    return result;
  }

  // The version just written, while the lock still keeps every other writer out.
  void NoteWritten() {
    RegFileStamp written;
    if (StampRegFile(file, written)) {
      stamp = written;
    } else {
      stamp.reset();
    }
  }

  // Brings `hive` to the file as it now is: the reading before stands when no other
  // program has replaced or changed the file since, so a start reads the file once and
  // a close, when nothing else wrote it meanwhile, not at all. `locked`: as for Read.
  long Refresh(std::string& detail, bool locked) {
    RegFileStamp now;
    if (stamp && StampRegFile(file, now) && now == *stamp) return kErrorSuccess;
    HiveKey loaded;
    std::optional<RegFileStamp> version;
    if (const long result = Read(loaded, version, detail, locked); result != kErrorSuccess) {
      return result;
    }
    hive = std::move(loaded);
    stamp = version;
    return kErrorSuccess;
  }

  // Starts a batch for `key`: the lock, and the file as it now is.
  long BeginBatch(std::uintptr_t key, std::string& detail) {
    if (!MakeRegFileFolder(folder, detail)) return kErrorAccessDenied;
    if (!lock.Acquire(lockFile, lockWait, detail)) return kErrorAccessDenied;
    if (const long result = Refresh(detail, true); result != kErrorSuccess) {
      lock.Release();
      return result;
    }
    batchBase = hive;
    batchKey = key;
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
    // The key before is done with writing: its batch goes to the file first, also so
    // that this open reads it and a write to this key may take the lock.
    if (batchKey != 0) {
      if (const long result = Commit(detail); result != kErrorSuccess) return result;
    }
    KeyPath full;
    if (!Resolve(parent, path, full)) return kErrorInvalidHandle;
    for (const auto& part : full) {
      if (!FitsTheFile(part)) return kErrorInvalidParameter;
    }
    SweepOnce();
    if (const long result = Refresh(detail, false); result != kErrorSuccess) return result;
    if (FindHiveKey(hive, full) == nullptr) {
      if (!create) return kErrorFileNotFound;
      if (const long result = CreateInFile(full, detail); result != kErrorSuccess) return result;
    }
    key = Register(std::move(full));
    return kErrorSuccess;
  }

  // A key comes into being in the file when it is created, values or not.
  long CreateInFile(const KeyPath& full, std::string& detail) {
    if (!MakeRegFileFolder(folder, detail)) return kErrorAccessDenied;
    RegFileLock moment;
    if (!moment.Acquire(lockFile, lockWait, detail)) return kErrorAccessDenied;
    if (const long result = Refresh(detail, true); result != kErrorSuccess) return result;
    if (FindHiveKey(hive, full) != nullptr) return kErrorSuccess;
    HiveKey updated = hive;
    CreateHiveKey(updated, full);
    if (!ReplaceRegFile(file, FormatRegFile(updated), detail)) return kErrorAccessDenied;
    hive = std::move(updated);
    NoteWritten();
    return kErrorSuccess;
  }
};

RegFileRegistryApi::RegFileRegistryApi(std::string file, std::chrono::milliseconds lockWait)
    : state_(std::make_unique<State>()) {
  state_->folder = FolderOf(file);
  state_->lockFile = file + ".lock";
  state_->file = std::move(file);
  state_->lockWait = lockWait;
}

RegFileRegistryApi::~RegFileRegistryApi() {
  std::string ignored;
  if (state_->batchKey != 0) state_->Commit(ignored);
}

long RegFileRegistryApi::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  lastErrorDetail_.clear();
  return state_->OpenOrCreate(parent, path, true, key, lastErrorDetail_);
}

long RegFileRegistryApi::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  lastErrorDetail_.clear();
  return state_->OpenOrCreate(parent, path, false, key, lastErrorDetail_);
}

long RegFileRegistryApi::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                    void* data, std::uint32_t* size) {
  lastErrorDetail_.clear();
  const auto found = state_->keys.find(static_cast<std::uintptr_t>(key));
  if (found == state_->keys.end()) return kErrorInvalidHandle;
  const HiveKey* hiveKey = FindHiveKey(state_->hive, found->second);
  const HiveValue* value = hiveKey != nullptr ? hiveKey->FindValue(name) : nullptr;
  if (value == nullptr) return kErrorFileNotFound;
  return CopyValueOut(value->type, ToCallerData(value->type, value->data), type, data, size);
}

long RegFileRegistryApi::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                  std::string_view data) {
  lastErrorDetail_.clear();
  const auto handle = static_cast<std::uintptr_t>(key);
  const auto found = state_->keys.find(handle);
  if (found == state_->keys.end()) return kErrorInvalidHandle;
  if (!FitsTheFile(name)) return kErrorInvalidParameter;
  State& s = *state_;
  if (s.batchKey != handle) {
    if (s.batchKey != 0) {
      if (const long result = s.Commit(lastErrorDetail_); result != kErrorSuccess) return result;
    }
    if (const long result = s.BeginBatch(handle, lastErrorDetail_); result != kErrorSuccess) {
      return result;
    }
  }
  // Recreated if another program removed the key since we opened it.
  CreateHiveKey(s.hive, found->second).SetValue(name, type, ToStoredData(type, data));
  return kErrorSuccess;
}

long RegFileRegistryApi::CloseKey(RegKey key) {
  if (key == kCurrentUserKey) return kErrorSuccess;
  const auto handle = static_cast<std::uintptr_t>(key);
  if (state_->keys.erase(handle) != 1) return kErrorInvalidHandle;
  // Only a failed write of the batch speaks; a close with nothing to write keeps the
  // reason of the call before it.
  if (state_->batchKey == handle) return state_->Commit(lastErrorDetail_);
  return kErrorSuccess;
}

std::string RegFileRegistryApi::TakeNotice() { return std::exchange(state_->notice, ""); }
