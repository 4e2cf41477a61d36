#pragma once
// The one place that includes <windows.h>. UNICODE, WIN32_LEAN_AND_MEAN and
// NOMINMAX come from the toolchain file, so every file sees the same API.
#include <windows.h>
