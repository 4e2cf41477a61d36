#include "platform/rtl/TextFile.h"

#include <algorithm>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/LineReader.h"

namespace {
// Output is handed to the system in whole buffers of this size, the rest at the
// close: the document (a few kilobytes) goes out in one call.
constexpr std::size_t kOutputBufferSize = 64 * 1024;
constexpr std::string_view kLineEnd = "\r\n";

// The run-time's own codes for a file used in the wrong state.
constexpr int kFileNotOpen = 103;
constexpr int kFileNotOpenForInput = 104;
constexpr int kFileNotOpenForOutput = 105;
}  // namespace

// The open file as LineReader's source of bytes.
class TextFile::HandleSource final : public ByteSource {
 public:
  explicit HandleSource(file_api::NativeHandle handle) : handle_(handle) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t done = 0;
    if (const Failure failure = file_api::Read(handle_, buffer, size, done))
      RaiseInOutError(failure.code);
    return done;
  }

 private:
  file_api::NativeHandle handle_;
};

TextFile::TextFile() = default;

TextFile::~TextFile() {
  // A file left open because a failure elsewhere ended its user early still
  // gets what was written to it; nothing here may throw.
  if (mode_ == Mode::Output && pending_ > 0)
    (void)file_api::Write(handle_.get(), output_.get(), pending_);
  Release();
}

void TextFile::Rewrite(const std::string& path) {
  if (mode_ != Mode::Closed) CloseFile();
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const Failure failure = file_api::Open(path, file_api::Access::Write, handle))
    RaiseInOutError(failure.code);
  handle_.reset(handle);
  mode_ = Mode::Output;
  if (!output_) output_ = std::make_unique_for_overwrite<char[]>(kOutputBufferSize);
}

void TextFile::Reset(const std::string& path) {
  if (mode_ != Mode::Closed) CloseFile();
  file_api::NativeHandle handle = file_api::kNoHandle;
  if (const Failure failure = file_api::Open(path, file_api::Access::Read, handle))
    RaiseInOutError(failure.code);
  handle_.reset(handle);
  mode_ = Mode::Input;
  source_ = std::make_unique<HandleSource>(handle_.get());
  reader_ = std::make_unique<LineReader>(*source_);
}

void TextFile::WriteLn(std::string_view line) {
  RequireMode(Mode::Output);
  if (const Failure failure = PutLine(line)) Fail(failure);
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

void TextFile::CopyLn(TextFile& target) {
  RequireMode(Mode::Input);
  // The odd cases (a target not open for output, or this file itself) fail as WriteLn
  // fails, once the line is read.
  if (&target == this || target.mode_ != Mode::Output) {
    target.WriteLn(ReadLn());
    return;
  }
  // The pieces reach the target's buffer in the order, and so at the offsets, that
  // WriteLn would put the whole line there; only a failure part-way could tell the two
  // apart, and both kinds are made to end as they would have.
  const std::uint64_t lineStart = target.handedOut_ + target.pending_;
  Failure writeFailure;
  try {
    for (bool ended = false; !ended;) {
      const std::string_view piece = reader_->ReadPiece(ended);
      // A failed write is reported once the line is read, since with ReadLn a
      // failure to read the line would have come first.
      if (!writeFailure) writeFailure = ended ? target.PutLine(piece) : target.Put(piece);
    }
  } catch (const EInOutError&) {
    // ReadLn would have failed before anything of this line reached the target.
    Release();
    target.DropFrom(lineStart);
    throw;
  }
  if (writeFailure) target.Fail(writeFailure);
}

void TextFile::CloseFile() {
  if (mode_ == Mode::Closed) RaiseInOutError(kFileNotOpen);
  if (mode_ == Mode::Output) Flush();
  const Failure failure = file_api::Close(handle_.release());
  Release();
  if (failure) RaiseInOutError(failure.code);
}

bool TextFile::IsOpen() const { return mode_ != Mode::Closed; }

void TextFile::Flush() {
  if (const Failure failure = WriteOut()) Fail(failure);
}

// Buffers `bytes`, handing the buffer to the system each time it is full; the failure
// of a write, if any.
Failure TextFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t taken = std::min(bytes.size(), kOutputBufferSize - pending_);
    std::copy_n(bytes.begin(), taken, output_.get() + pending_);
    pending_ += taken;
    bytes.remove_prefix(taken);
    if (pending_ == kOutputBufferSize) {
      if (Failure failure = WriteOut()) return failure;
    }
  }
  return {};
}

// `text` and CR LF.
Failure TextFile::PutLine(std::string_view text) {
  if (Failure failure = Put(text)) return failure;
  return Put(kLineEnd);
}

// Hands what is buffered to the system; the write's failure, if any.
Failure TextFile::WriteOut() {
  if (pending_ == 0) return {};
  Failure failure = file_api::Write(handle_.get(), output_.get(), pending_);
  handedOut_ += pending_;
  pending_ = 0;
  return failure;
}

// Takes back the output from `offset` on, on disk and in the buffer. A file that
// cannot be cut keeps what reached it, as after any failed write.
void TextFile::DropFrom(std::uint64_t offset) noexcept {
  if (handedOut_ > offset) {
    (void)file_api::CutTo(handle_.get(), offset);
    handedOut_ = offset;
    pending_ = 0;
  } else {
    pending_ = static_cast<std::size_t>(offset - handedOut_);
  }
}

void TextFile::Release() noexcept {
  handle_.reset();
  mode_ = Mode::Closed;
  pending_ = 0;
  handedOut_ = 0;
  reader_.reset();
  source_.reset();
}

void TextFile::Fail(const Failure& failure) {
  Release();
  RaiseInOutError(failure.code);
}

void TextFile::RequireMode(Mode mode) const {
  if (mode_ == mode) return;
  if (mode_ == Mode::Closed) RaiseInOutError(kFileNotOpen);
  RaiseInOutError(mode == Mode::Input ? kFileNotOpenForInput : kFileNotOpenForOutput);
}
