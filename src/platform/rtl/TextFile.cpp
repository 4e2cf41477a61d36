#include "platform/rtl/TextFile.h"

#include "platform/rtl/FileApi.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/LineReader.h"

namespace {
// Output is handed to the system in pieces of about this size; the document
// (a few kilobytes) goes out at the close in one call.
constexpr std::size_t kOutputBufferSize = 64 * 1024;

// The run-time's own codes for a file used in the wrong state.
constexpr int kFileNotOpen = 103;
constexpr int kFileNotOpenForInput = 104;
constexpr int kFileNotOpenForOutput = 105;
}  // namespace

// The open file as LineReader's source of bytes.
class TextFile::HandleSource final : public ByteSource {
 public:
  explicit HandleSource(std::intptr_t handle) : handle_(handle) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t done = 0;
    if (const int error = file_api::Read(handle_, buffer, size, done)) RaiseInOutError(error);
    return done;
  }

 private:
  std::intptr_t handle_;
};

TextFile::TextFile() : handle_(file_api::kNoHandle) {}

TextFile::~TextFile() {
  // A file left open because a failure elsewhere ended its user early still
  // gets what was written to it; nothing here may throw.
  if (mode_ == Mode::Output && !pending_.empty()) {
    (void)file_api::Write(handle_, pending_.data(), pending_.size());
  }
  Release();
}

void TextFile::Rewrite(const std::string& path) {
  if (mode_ != Mode::Closed) CloseFile();
  std::intptr_t handle = file_api::kNoHandle;
  if (const int error = file_api::Open(path, file_api::Access::Write, handle)) RaiseInOutError(error);
  handle_ = handle;
  mode_ = Mode::Output;
}

void TextFile::Reset(const std::string& path) {
  if (mode_ != Mode::Closed) CloseFile();
  std::intptr_t handle = file_api::kNoHandle;
  if (const int error = file_api::Open(path, file_api::Access::Read, handle)) RaiseInOutError(error);
  handle_ = handle;
  mode_ = Mode::Input;
  source_ = std::make_unique<HandleSource>(handle_);
  reader_ = std::make_unique<LineReader>(*source_);
}

void TextFile::WriteLn(std::string_view line) {
  RequireMode(Mode::Output);
  // A line longer than the buffer goes to the system as it is: copying megabytes into
  // the buffer first would only double the memory the line takes.
  if (line.size() >= kOutputBufferSize) {
    Flush();
    if (const int error = file_api::Write(handle_, line.data(), line.size())) Fail(error);
    pending_.append("\r\n");
    return;
  }
  pending_.append(line);
  pending_.append("\r\n");
  if (pending_.size() >= kOutputBufferSize) Flush();
}

bool TextFile::Eof() {
  RequireMode(Mode::Input);
  try {
    return reader_->Eof();
  } catch (const EInOutError&) {
    Release();
    throw;
  }
}

std::string TextFile::ReadLn() {
  RequireMode(Mode::Input);
  try {
    return reader_->ReadLn();
  } catch (const EInOutError&) {
    Release();
    throw;
  }
}

void TextFile::CloseFile() {
  if (mode_ == Mode::Closed) RaiseInOutError(kFileNotOpen);
  if (mode_ == Mode::Output) Flush();
  const int error = file_api::Close(handle_);
  handle_ = file_api::kNoHandle;
  Release();
  if (error) RaiseInOutError(error);
}

bool TextFile::IsOpen() const { return mode_ != Mode::Closed; }

void TextFile::Flush() {
  if (pending_.empty()) return;
  const int error = file_api::Write(handle_, pending_.data(), pending_.size());
  pending_.clear();
  if (error) Fail(error);
}

void TextFile::Release() noexcept {
  if (handle_ != file_api::kNoHandle) (void)file_api::Close(handle_);
  handle_ = file_api::kNoHandle;
  mode_ = Mode::Closed;
  pending_.clear();
  reader_.reset();
  source_.reset();
}

void TextFile::Fail(int code) {
  Release();
  RaiseInOutError(code);
}

void TextFile::RequireMode(Mode mode) const {
  if (mode_ == mode) return;
  if (mode_ == Mode::Closed) RaiseInOutError(kFileNotOpen);
  RaiseInOutError(mode == Mode::Input ? kFileNotOpenForInput : kFileNotOpenForOutput);
}
