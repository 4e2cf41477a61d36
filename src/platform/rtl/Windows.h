#pragma once
// The one place that includes <windows.h>. UNICODE, WIN32_LEAN_AND_MEAN and
// NOMINMAX come with zorbal_rtl (its zorbal_windows_api definitions), so every file
// that links it sees the same API.
#include <windows.h>
