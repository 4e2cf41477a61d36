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
    if (!moment.Acquire(lockFile, std::chrono::milliseconds(0)))
      FileReplacement::RemoveLeftovers(file);
  }

  void TellOnce(std::string text) {
    if (toldUnusable) return;
    toldUnusable = true;
    notice = std::move(text);
  }

  // Reads and parses the file; a missing file is an empty hive, of no version.
  // `locked`: the caller holds the lock already.
  Failure Read(HiveKey& loaded, std::optional<RegFileStamp>& version, bool locked) {
    std::string bytes;
    RegFileStamp read;
    Failure failure;
    switch (ReadRegFile(file, bytes, read, failure)) {
      case ReadOutcome::Missing:
        loaded = HiveKey{};
        version.reset();
        return {};
      case ReadOutcome::Failed:
        return failure;
      case ReadOutcome::NotRegular:
        // Not ours to move or replace: it may be there on purpose.
        TellOnce(
            "The settings file could not be read, and no settings can be stored while it "
            "is there.\n" +
            failure.reason);
        return failure;
      case ReadOutcome::TooLarge:
        return Unreadable(loaded, version, failure.reason, locked);
      case ReadOutcome::Read:
        break;
    }
    const Failure unparsed = ParseRegFile(bytes, loaded);
    if (!unparsed) {
      version = read;
      return {};
    }
    return Unreadable(loaded, version, file + ", " + unparsed.reason, locked);
  }

  // A file that cannot be the settings file as it is: kept under a name of its own, and
  // the settings go on without it.
  // `detail`: what is wrong with it.
  Failure Unreadable(HiveKey& loaded, std::optional<RegFileStamp>& version,
                     const std::string& detail, bool locked) {
    if (!locked) {
      // Another copy may be replacing it this very moment: look again under the lock.
      RegFileLock moment;
      if (const Failure why = moment.Acquire(lockFile, lockWait))
        return CannotSetAside(detail, why);
      return Read(loaded, version, true);
    }
    std::string kept;
    if (const Failure why = SetAsideRegFile(file, kept)) return CannotSetAside(detail, why);
    notice = "The settings file could not be read; it has been kept as " + kept +
             ", and the settings start afresh.\n" + detail;
    loaded = HiveKey{};
    version.reset();
    return {};
  }

  // The file stays where it is, unread, and is never written: every open fails with
  // the file and line, and so does every write.
  Failure CannotSetAside(const std::string& detail, const Failure& why) {
    TellOnce(
        "The settings file could not be read, nor kept aside, so no settings can be "
        "stored until it is repaired or removed.\n" +
        detail + "\n" + why.reason);
    return {kErrorBadDatabase, detail};
  }

  // Ends the open batch: replaces the file once when the batch changed anything, and
  // lets the lock go either way.
  Failure Commit() {
    Failure failure;
    if (!(hive == batchBase)) {
      failure = ReplaceRegFile(file, FormatRegFile(hive));
      if (failure) {
        hive = std::move(batchBase);  // what the file still holds
      } else {
        NoteWritten();
      }
    }
    batchBase = HiveKey{};
    batchKey = 0;
    lock.Release();
    return failure;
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
  Failure Refresh(bool locked) {
    RegFileStamp now;
    if (stamp && StampRegFile(file, now) && now == *stamp) return {};
    HiveKey loaded;
    std::optional<RegFileStamp> version;
    if (Failure failure = Read(loaded, version, locked)) return failure;
    hive = std::move(loaded);
    stamp = version;
    return {};
  }

  // Starts a batch for `key`: the lock, and the file as it now is.
  Failure BeginBatch(std::uintptr_t key) {
    if (Failure failure = MakeRegFileFolder(folder)) return failure;
    if (Failure failure = lock.Acquire(lockFile, lockWait)) return failure;
    if (Failure failure = Refresh(true)) {
      lock.Release();
      return failure;
    }
    batchBase = hive;
    batchKey = key;
    return {};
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

  Failure OpenOrCreate(RegKey parent, std::string_view path, bool create, RegKey& key) {
    // The key before is done with writing: its batch goes to the file first, also so
    // that this open reads it and a write to this key may take the lock.
    if (batchKey != 0) {
      if (Failure failure = Commit()) return failure;
    }
    KeyPath full;
    if (!Resolve(parent, path, full)) return {kErrorInvalidHandle};
    for (const auto& part : full) {
      if (!FitsTheFile(part)) return {kErrorInvalidParameter};
    }
    SweepOnce();
    if (Failure failure = Refresh(false)) return failure;
    if (FindHiveKey(hive, full) == nullptr) {
      if (!create) return {kErrorFileNotFound};
      if (Failure failure = CreateInFile(full)) return failure;
    }
    key = Register(std::move(full));
    return {};
  }

  // A key comes into being in the file when it is created, values or not.
  Failure CreateInFile(const KeyPath& full) {
    if (Failure failure = MakeRegFileFolder(folder)) return failure;
    RegFileLock moment;
    if (Failure failure = moment.Acquire(lockFile, lockWait)) return failure;
    if (Failure failure = Refresh(true)) return failure;
    if (FindHiveKey(hive, full) != nullptr) return {};
    HiveKey updated = hive;
    CreateHiveKey(updated, full);
    if (Failure failure = ReplaceRegFile(file, FormatRegFile(updated))) return failure;
    hive = std::move(updated);
    NoteWritten();
    return {};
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
  if (state_->batchKey != 0) (void)state_->Commit();
}

Failure RegFileRegistryApi::CreateKey(RegKey parent, std::string_view path, RegKey& key) {
  return state_->OpenOrCreate(parent, path, true, key);
}

Failure RegFileRegistryApi::OpenKey(RegKey parent, std::string_view path, RegKey& key) {
  return state_->OpenOrCreate(parent, path, false, key);
}

Failure RegFileRegistryApi::QueryValue(RegKey key, std::string_view name, std::uint32_t* type,
                                       void* data, std::uint32_t* size) {
  const auto found = state_->keys.find(static_cast<std::uintptr_t>(key));
  if (found == state_->keys.end()) return {kErrorInvalidHandle};
  const HiveKey* hiveKey = FindHiveKey(state_->hive, found->second);
  const HiveValue* value = hiveKey != nullptr ? hiveKey->FindValue(name) : nullptr;
  if (value == nullptr) return {kErrorFileNotFound};
  return CopyValueOut(value->type, ToCallerData(value->type, value->data), type, data, size);
}

Failure RegFileRegistryApi::SetValue(RegKey key, std::string_view name, std::uint32_t type,
                                     std::string_view data) {
  const auto handle = static_cast<std::uintptr_t>(key);
  const auto found = state_->keys.find(handle);
  if (found == state_->keys.end()) return {kErrorInvalidHandle};
  if (!FitsTheFile(name)) return {kErrorInvalidParameter};
  State& s = *state_;
  if (s.batchKey != handle) {
    if (s.batchKey != 0) {
      if (Failure failure = s.Commit()) return failure;
    }
    if (Failure failure = s.BeginBatch(handle)) return failure;
  }
  // Recreated if another program removed the key since we opened it.
  CreateHiveKey(s.hive, found->second).SetValue(name, type, ToStoredData(type, data));
  return {};
}

Failure RegFileRegistryApi::CloseKey(RegKey key) {
  if (key == kCurrentUserKey) return {};
  const auto handle = static_cast<std::uintptr_t>(key);
  if (state_->keys.erase(handle) != 1) return {kErrorInvalidHandle};
  if (state_->batchKey == handle) return state_->Commit();
  return {};
}

std::string RegFileRegistryApi::TakeNotice() { return std::exchange(state_->notice, ""); }
