// The platform for tests: nothing on a screen, everything on record.

#include "support/headless/HeadlessPlatform.h"

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() = default;

std::unique_ptr<FormPeer> HeadlessPlatform::CreateFormPeer(const TWindowDesign& design,
                                                           FormEvents& events) {
  return std::make_unique<HeadlessFormPeer>(design, events);
}

std::unique_ptr<ControlPeer> HeadlessPlatform::CreateControlPeer(FormPeer& form,
                                                                 const TComponentDesign& design,
                                                                 ControlEvents& events) {
  return std::make_unique<HeadlessControlPeer>(dynamic_cast<HeadlessFormPeer&>(form), design,
                                               events);
}

int HeadlessPlatform::Run(FormPeer& mainForm) {
  ++runs_;
  auto& form = dynamic_cast<HeadlessFormPeer&>(mainForm);
  // The window has to be shown before the user acts, because controls refuse clicks, choices and
  // typing until then. The loop ends when the user function returns, whether or not the window was
  // closed.
  form.Show();
  if (user_) user_(form);
  return 0;
}

void HeadlessPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  errorBoxes_.push_back({caption, text, captureCancelled_});
  // A cancelled capture counts for one box only; the next needs its own CancelMouseCapture to be
  // recorded as true.
  captureCancelled_ = false;
}

bool HeadlessPlatform::RunSaveDialog(SaveDialogRequest& request) {
  // Copied before the answer is written into the request, so the record keeps what the program
  // proposed.
  saveDialogRequests_.push_back(request);
  std::optional<Answer> answer;
  if (!answers_.empty()) {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  // A queued cancel uses up its turn, and either kind of cancel leaves the request as it came.
  if (!answer) return false;
  request.FileName = answer->path;
  request.FilterIndex = answer->filterIndex;
  return true;
}

bool HeadlessPlatform::BusyPump() {
  // The count runs on across busy steps, as neither BeginBusy nor EndBusy resets it.
  ++busyPumps_;
  if (whileBusy_ && whileBusy_(busyPumps_)) busyCancelled_ = true;
  return busyCancelled_;
}
