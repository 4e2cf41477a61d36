// POSIX body of SystemReason: only code for POSIX systems here.

#include "platform/rtl/SystemReason.h"

#include <string.h>

std::string SystemReason(int error) { return strerror(error); }
