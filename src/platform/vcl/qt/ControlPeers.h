#pragma once
// The peers of the standard controls: each owns one child widget of the form window,
// placed and sized from its design row, and reports the user's clicks and choices.

#include <memory>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class QtFormWindow;

// Throws std::invalid_argument for a kind that has no widget (the save dialog).
std::unique_ptr<ControlPeer> MakeQtControlPeer(QtFormWindow& form, const TComponentDesign& design,
                                               ControlEvents& events);
