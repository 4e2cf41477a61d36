#pragma once
// Owns one handle and closes it exactly once. The traits say what "no handle"
// is and how to close one; they may carry what the closing needs (the API a
// key came from), so one template serves registry keys and files alike.

#include <utility>

template <typename Traits>
class ScopedHandle {
 public:
  using handle_type = typename Traits::handle_type;

  ScopedHandle() = default;
  explicit ScopedHandle(handle_type handle, Traits traits = Traits{})
      : handle_(handle), traits_(std::move(traits)) {}
  ~ScopedHandle() { reset(); }

  ScopedHandle(ScopedHandle&& other) noexcept
      : handle_(other.release()), traits_(std::move(other.traits_)) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      reset();
      traits_ = std::move(other.traits_);
      handle_ = other.release();
    }
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  handle_type get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }

  handle_type release() { return std::exchange(handle_, Traits::Invalid()); }
  // Closes the handle held (if any) and takes `handle` in its place.
  void reset(handle_type handle = Traits::Invalid()) {
    if (Traits::IsValid(handle_)) traits_.Close(handle_);
    handle_ = handle;
  }

 private:
  handle_type handle_ = Traits::Invalid();
  [[no_unique_address]] Traits traits_{};
};
