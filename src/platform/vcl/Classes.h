#pragma once
// The bottom of the component model: objects, and the event type every handler of the
// window has.

#include <functional>

class TObject {
 public:
  virtual ~TObject() = default;
};

// A handler takes the component whose event fired; none of ours looks at it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
