#pragma once
// The platform for tests: in-memory peers, a run loop that hands over to the test as
// the user, and a record of everything the program asked of the system.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Platform.h"
#include "support/headless/HeadlessPeers.h"

class HeadlessPlatform final : public Platform {
 public:
  struct ErrorBox {
    std::string Caption;
    std::string Text;
    bool CaptureCancelled;  // whether the mouse capture was ended before the box showed
  };

  HeadlessPlatform();
  ~HeadlessPlatform() override;

  void SetTitle(const std::string& title) override { title_ = title; }
  std::unique_ptr<FormPeer> CreateFormPeer(const TWindowDesign& design,
                                           FormEvents& events) override;
  std::unique_ptr<ControlPeer> CreateControlPeer(FormPeer& form, const TComponentDesign& design,
                                                 ControlEvents& events) override;
  // Shows the window, then lets the user of WhileRunning act; returns when it has.
  int Run(FormPeer& mainForm) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void CancelMouseCapture() override { captureCancelled_ = true; }
  // Records the request and gives the answer set for it (a cancel when none was set).
  bool RunSaveDialog(SaveDialogRequest& request) override;
  void ShellOpen(const std::string& file) override { shellOpens_.push_back(file); }

  // Test seams.
  // What the user does while the message loop runs.
  void WhileRunning(std::function<void(HeadlessFormPeer& mainForm)> user) {
    user_ = std::move(user);
  }
  // The answers of the next save dialogs, in order: a confirmed full path with the file
  // type chosen (1 when not given), or a cancel.
  void AnswerNextSaveDialog(std::string path, int filterIndex = 1) {
    answers_.emplace_back(Answer{std::move(path), filterIndex});
  }
  void CancelNextSaveDialog() { answers_.emplace_back(std::nullopt); }
  void SetWaitCursor(bool on) override { waitCursorChanges_.push_back(on); }
  void BeginBusy(const std::string& text) override { busyTexts_.push_back(text); }
  // Runs what the test asked to happen at that pump; a cancel once asked stays asked.
  bool BusyPump() override;
  void EndBusy() override { ++busyEnds_; }
  // What the user does while a long step runs: called at each pump with its number
  // (from 1); true asks to cancel.
  void WhileBusy(std::function<bool(int pump)> user) { whileBusy_ = std::move(user); }

  // What the program asked for.
  const std::string& Title() const { return title_; }
  const std::vector<ErrorBox>& ErrorBoxes() const { return errorBoxes_; }
  const std::vector<std::string>& ShellOpens() const { return shellOpens_; }
  const std::vector<SaveDialogRequest>& SaveDialogRequests() const { return saveDialogRequests_; }
  int Runs() const { return runs_; }
  const std::vector<bool>& WaitCursorChanges() const { return waitCursorChanges_; }
  const std::vector<std::string>& BusyTexts() const { return busyTexts_; }
  int BusyPumps() const { return busyPumps_; }
  int BusyEnds() const { return busyEnds_; }

 private:
  std::string title_;
  std::function<void(HeadlessFormPeer&)> user_;
  struct Answer {
    std::string path;
    int filterIndex;
  };
  std::deque<std::optional<Answer>> answers_;
  std::vector<bool> waitCursorChanges_;
  std::vector<std::string> busyTexts_;
  std::function<bool(int)> whileBusy_;
  int busyPumps_ = 0;
  int busyEnds_ = 0;
  bool busyCancelled_ = false;
  bool captureCancelled_ = false;
  std::vector<ErrorBox> errorBoxes_;
  std::vector<std::string> shellOpens_;
  std::vector<SaveDialogRequest> saveDialogRequests_;
  int runs_ = 0;
};
