#pragma once
// The scoped handle is rtl's (platform/rtl/ScopedHandle.h); the settings file's disk code
// still includes it by this name.

#include "platform/rtl/ScopedHandle.h"
