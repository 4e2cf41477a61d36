#pragma once
// What the program needs of the desktop it runs on, by concern; each platform's one class
// gives all of them, each main block picks one, and tests use the headless one. The
// settings store is not among them: the main block picks it beside the platform.

#include "platform/vcl/BusyStep.h"
#include "platform/vcl/ModalBoxes.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/Windowing.h"

class Platform : public Windowing, public ModalBoxes, public BusyStep, public Shell {};
