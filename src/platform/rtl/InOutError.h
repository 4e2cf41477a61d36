#pragma once
// The messages of failed file operations, chosen by the Windows error code,
// and the one way such a failure is raised.

#include <string>

#include "platform/rtl/Exception.h"

// "File not found" for 2, ..., "I/O error <code>" for a code without a text of its own.
std::string InOutErrorMessage(int code);

// Throws EInOutError(code, InOutErrorMessage(code)).
[[noreturn]] void RaiseInOutError(int code);
