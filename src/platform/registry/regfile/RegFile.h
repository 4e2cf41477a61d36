#pragma once
// The settings file's format: what the Windows registry editor exports
// ("Windows Registry Editor Version 5.00"), so a user can read it, edit it and
// carry it to and from a Windows machine.

#include <string>
#include <string_view>

#include "platform/registry/regfile/Hive.h"

struct RegFileError {
  int line = 0;  // 1-based
  std::string what;
};

// Reads a file in UTF-8 (with or without a byte-order mark) or, with its
// byte-order mark, UTF-16LE as regedit writes it. Understands comments, blank
// lines, spacing around '=', @ for the default value, "\" continuations of hex
// data and the [-key] and "name"=- deletions. A file with nothing but blank
// lines is an empty hive. False, with the line and the fault, when the file
// cannot be read as a whole; the hive is then left as it was.
bool ParseRegFile(std::string_view bytes, HiveKey& hive, RegFileError& error);

// The hive as regedit would export it, in UTF-8 with CR LF line ends. Strings
// that "..." cannot carry exactly (a NUL inside, no final NUL, a line break,
// bytes that are not UTF-16) are written as hex(1): bytes.
std::string FormatRegFile(const HiveKey& hive);
