#pragma once
// The system's own words for a failure, for the messages that give the reason as the
// system tells it: the settings file's, the PDF writer's and a file replacement's.
// Bodies: SystemReason_posix.cpp, SystemReason_win32.cpp.

#include <string>

// The words for `error` (an errno value, or a Windows error code): strerror's, or the
// system message without its closing full stop and line end ("error N" when the system
// has none).
std::string SystemReason(int error);
