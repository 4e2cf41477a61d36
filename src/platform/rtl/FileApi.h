#pragma once
// The program's file calls, shaped like the kernel32 ones: TextFile is built on them,
// and the file replacement, the PDF and Word writers and the settings file open and
// read through them. Every call returns its Failure (Failure.h): the Windows error code
// (the POSIX body turns errno into the code that the same failure gives on Windows) and
// the system's words for it; code 0 when the call worked.
// Bodies: FileApi_win32.cpp, FileApi_posix.cpp; CMake links the platform's one.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Failure.h"
#include "platform/rtl/ScopedHandle.h"
#include "platform/rtl/WindowsErrors.h"

namespace file_api {

// A HANDLE on Windows, a file descriptor elsewhere; -1 is no handle in both.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

enum class Access { Read, Write };

// Read: the file must exist. Write: created, or truncated when it exists.
// Both share read access only: a read open fails with 32 while anyone holds the
// file for writing, a write open while anyone holds it at all. A failed open
// leaves an existing file as it was. `handle` is set only on success.
Failure Open(const std::string& path, Access access, NativeHandle& handle);
// Reads up to `size` bytes; `done` is 0 only at the end of the file.
Failure Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& done);
// The one read of a whole file: reads on to its end, appending to `bytes`, or until
// `bytes` holds more than `limit` bytes (by less than 16 KiB), which tells the caller the
// file is larger. On a failure `bytes` keeps what came before it.
Failure ReadToEnd(NativeHandle handle, std::size_t limit, std::string& bytes);
// Writes all `size` bytes: the one loop of writes that every writer of a file goes
// through (a write that makes no progress is a full medium).
Failure Write(NativeHandle handle, const char* data, std::size_t size);
// Cuts a file open for writing to at most `size` bytes (a shorter one stays as it
// is) and moves its position to the new end.
Failure CutTo(NativeHandle handle, std::uint64_t size);
// Closes the handle, also when it reports a failure.
Failure Close(NativeHandle handle);

// A handle from Open, closed when it goes; a caller that reports what the close says
// takes it back with release() and calls Close itself.
struct HandleTraits {
  using handle_type = NativeHandle;
  static NativeHandle Invalid() { return kNoHandle; }
  static bool IsValid(NativeHandle handle) { return handle != kNoHandle; }
  static void Close(NativeHandle handle) { (void)file_api::Close(handle); }
};
using FileHandle = ScopedHandle<HandleTraits>;

}  // namespace file_api
