// POSIX body of SystemReason: only code for POSIX systems here.

#include "platform/rtl/SystemReason.h"

#include <errno.h>
#include <string.h>

int LastSystemError() { return errno; }

std::string SystemReason(int error) { return strerror(error); }
