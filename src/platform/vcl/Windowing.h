#pragma once
// The windows and their message loop: what the forms and controls are built on.

#include <memory>
#include <string>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class Windowing {
 public:
  virtual ~Windowing() = default;

  virtual void SetTitle(const std::string& title) = 0;
  virtual std::unique_ptr<FormPeer> CreateFormPeer(const TWindowDesign& design,
                                                   FormEvents& events) = 0;
  virtual std::unique_ptr<ControlPeer> CreateControlPeer(FormPeer& form,
                                                         const TComponentDesign& design,
                                                         ControlEvents& events) = 0;
  // Shows the main window at its designed place and dispatches messages until it has
  // closed; returns the exit status the program ends with (0 after a close).
  virtual int Run(FormPeer& mainForm) = 0;
  virtual void CancelMouseCapture() = 0;
};
