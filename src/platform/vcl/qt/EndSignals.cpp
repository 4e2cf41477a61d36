// Only Qt-specific code here.
#include "platform/vcl/qt/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

// The signals that ask the program to end politely. SIGINT, a terminal's Ctrl+C, keeps
// its default action: whoever starts the program from a terminal can always stop it at
// once, and a log-off never sends it.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

// Where the handler writes: the one thing it reads, set before any handler is installed.
std::atomic<int> signalPipe{-1};

extern "C" void NoteEndSignal(int signal) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // A full pipe already holds a request to end: dropping this one loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe.load(), &number, 1);
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("no pipe for the end signals");
  readEnd_.reset(ends[0]);
  writeEnd_.reset(ends[1]);
  signalPipe.store(ends[1]);
  notifier_ = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { Drain(); });

  struct sigaction action = {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // A system call that the signal interrupts goes on, as it would without a handler.
  action.sa_flags = SA_RESTART;
  for (const int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
  for (const int signal : kEndSignals) ::signal(signal, SIG_DFL);
  signalPipe.store(-1);
  notifier_.reset();
}

void EndSignals::Drain() {
  unsigned char noted[16];
  ssize_t count = 0;
  while ((count = ::read(static_cast<int>(readEnd_.get()), noted, sizeof noted)) > 0) {
    for (ssize_t i = 0; i < count; ++i) onEnd_();
  }
}
