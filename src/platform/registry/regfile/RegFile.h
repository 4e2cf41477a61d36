#pragma once
// The settings file's format: what the Windows registry editor exports
// ("Windows Registry Editor Version 5.00"), so a user can read it, edit it and
// carry it to and from a Windows machine.

#include <string>
#include <string_view>

#include "platform/registry/regfile/Hive.h"
#include "platform/rtl/Failure.h"

// Reads a file in UTF-16LE with its byte-order mark, as regedit and this program write
// it, or in UTF-8 (with or without a byte-order mark), as earlier versions of this
// program wrote it and as hand-made files often are. Understands comments, blank
// lines, spacing around '=', @ for the default value, "\" continuations of hex
// data and the [-key] and "name"=- deletions. A file with nothing but blank
// lines is an empty hive. When the file cannot be read as a whole, the hive is left as
// it was and the failure is kErrorBadDatabase with the line and the fault ("line 7: the
// key has no name").
Failure ParseRegFile(std::string_view bytes, HiveKey& hive);

// The hive as regedit exports it, byte for byte in its encoding: UTF-16LE with its
// byte-order mark and CR LF line ends, which regedit imports with every character
// intact (a version-5 file without the mark it reads as ANSI). Strings
// that "..." cannot carry exactly (a NUL inside, no final NUL, a line break,
// bytes that are not UTF-16) are written as hex(1): bytes.
std::string FormatRegFile(const HiveKey& hive);
