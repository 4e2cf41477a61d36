#pragma once
// Test support (POSIX): a guard for code that must not wait on a FIFO. If the code under
// test has not come back within a few seconds, the guard opens the FIFO's other end (both
// ends at once, O_RDWR), so an open that waits returns and its test fails on what follows
// instead of hanging the whole run.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace testing_support {

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo) : fifo_(std::move(fifo)) {
    guard_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (stop_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; })) return;
      end_ = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
    });
  }
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_one();
    guard_.join();
    if (end_ >= 0) ::close(end_);
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Whether the guard had to open the other end: something waited.
  bool Fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return end_ >= 0;
  }

 private:
  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  int end_ = -1;
  std::thread guard_;
};

}  // namespace testing_support
