// Win32 body of FileReplacement: only Win32-specific code here.

#include <algorithm>
#include <string>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/PathFolder.h"
#include "platform/rtl/SystemReason.h"
#include "platform/rtl/Utf16.h"
#include "platform/rtl/Windows.h"

namespace {

HANDLE ToHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// MoveFileEx refuses a read-only target too, but only after the work is done.
bool ReadOnly(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Six characters that differ between processes, moments and calls.
std::string RandomSuffix(unsigned attempt) {
  static unsigned counter = 0;
  unsigned long long seed = (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                            ::GetTickCount() ^ (++counter * 2654435761u) ^ attempt * 40503u;
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    suffix += kDigits[(seed >> 33) % 36];
  }
  return suffix;
}

// "<target>.tmp-" and the suffix, with the target's own name cut (not inside a
// surrogate pair) so that the name stays within the 255 UTF-16 units one name may have
// and the path within MAX_PATH: any name the target may have, its temporary may have too.
std::string TemporaryName(const std::string& target, const std::string& suffix) {
  constexpr std::size_t kNameLimit = 255;
  constexpr std::size_t kPathLimit = MAX_PATH - 1;
  const std::wstring wide = Widen(target);
  const std::size_t separator = wide.find_last_of(L"\\/");
  const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  const std::wstring tail = Widen(".tmp-" + suffix);
  std::size_t nameEnd = wide.size();
  if (nameEnd - nameStart + tail.size() > kNameLimit)
    nameEnd = nameStart + kNameLimit - tail.size();
  if (nameEnd + tail.size() > kPathLimit)
    nameEnd = std::max(nameStart, kPathLimit > tail.size() ? kPathLimit - tail.size() : 0);
  if (nameEnd > nameStart && nameEnd < wide.size() && wide[nameEnd] >= 0xDC00 &&
      wide[nameEnd] <= 0xDFFF)
    --nameEnd;
  return Narrow(wide.substr(0, nameEnd) + tail);
}

}  // namespace

FileReplacement::~FileReplacement() {
  handle_.reset();
  if (!temporary_.empty()) ::DeleteFileW(Widen(temporary_).c_str());
}

Failure FileReplacement::Fail(const std::string& path, int error) {
  return Fail(path, Failure(error, SystemReason(error)));
}

Failure FileReplacement::Fail(const std::string& path, const Failure& failure) {
  handle_.reset();
  if (!temporary_.empty()) ::DeleteFileW(Widen(temporary_).c_str());
  temporary_.clear();
  return {failure.code, path + ": " + failure.reason};
}

bool FileReplacement::HeldOpen(const std::string& target) {
  // Replacing a file needs the right to delete it. Asked for alone, with every sharing
  // granted, it is refused with a sharing violation exactly when an open handle denies it.
  const HANDLE file = ::CreateFileW(Widen(target).c_str(), DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(file);
  return false;
}

// The folder's rights apply to the file on Windows, whichever permissions are asked.
Failure FileReplacement::Begin(const std::string& target, Permissions permissions) {
  target_ = target;
  permissions_ = permissions;
  if (ReadOnly(target_)) return Fail(target_, ERROR_ACCESS_DENIED);
  RemoveLeftovers(target_);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TemporaryName(target_, RandomSuffix(attempt));
    // Its deletion not shared: while we hold it, no other save's sweep can remove it.
    const HANDLE file =
        ::CreateFileW(Widen(candidate).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_.reset(reinterpret_cast<std::intptr_t>(file));
      temporary_ = candidate;
      return {};
    }
    const DWORD error = ::GetLastError();
    // Taken already, by a file or by a folder (which answers with access denied). Access
    // denied for a name that nothing has taken is the folder refusing us.
    const bool taken =
        error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        (error == ERROR_ACCESS_DENIED &&
         ::GetFileAttributesW(Widen(candidate).c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!taken) return Fail(FolderOf(target_), static_cast<int>(error));
  }
  return Fail(FolderOf(target_), ERROR_FILE_EXISTS);
}

Failure FileReplacement::Write(std::string_view bytes) {
  if (!handle_) return Fail(target_, ERROR_INVALID_HANDLE);
  if (const Failure failure = file_api::Write(handle_.get(), bytes.data(), bytes.size()))
    return Fail(target_, failure);
  return {};
}

Failure FileReplacement::Commit() {
  if (temporary_.empty()) return Fail(target_, ERROR_INVALID_HANDLE);
  if (!::FlushFileBuffers(ToHandle(handle_.get()))) {
    return Fail(target_, static_cast<int>(::GetLastError()));
  }
  handle_.reset();
  if (ReadOnly(target_)) return Fail(target_, ERROR_ACCESS_DENIED);
  if (!::MoveFileExW(Widen(temporary_).c_str(), Widen(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail(target_, static_cast<int>(::GetLastError()));
  }
  temporary_.clear();
  return {};
}

void FileReplacement::RemoveLeftovers(const std::string& target) {
  const std::wstring sample = Widen(TemporaryName(target, "XXXXXX"));
  const std::size_t separator = sample.find_last_of(L"\\/");
  const std::wstring folder =
      separator == std::wstring::npos ? L"" : sample.substr(0, separator + 1);
  const std::wstring name = sample.substr(folder.size());
  const std::wstring start = name.substr(0, name.size() - 6);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder + start + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  // A temporary that a running save holds refuses its deletion (see Begin).
  const auto ours = [&](const std::wstring& entry) {
    return entry.size() == name.size() &&
           std::all_of(
               entry.begin() + static_cast<std::ptrdiff_t>(start.size()), entry.end(),
               [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'); });
  };
  do {
    if (ours(found.cFileName) && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ::DeleteFileW((folder + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}
