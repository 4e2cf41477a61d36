#pragma once
// A text file with the Windows run-time's semantics: opened for reading (it must
// exist) or for writing (created or truncated), in both cases sharing read
// access only; lines end with CR LF on output and follow LineReader's rules on
// input. Every operation is tested as it happens: a failure throws EInOutError
// with the Windows error code of the failed call and InOutErrorMessage's text.
// A failed read, write or close releases the file before the exception leaves,
// so the next Rewrite or Reset of the same path can open it. Using a file in the
// wrong state raises the run-time's own codes: 103 (not open), 104 (not open
// for input), 105 (not open for output).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/FileApi.h"
#include "platform/rtl/TextOutput.h"

class LineReader;

class TextFile final : public TextOutput {
 public:
  TextFile();
  ~TextFile() override;  // closes quietly if still open
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Creates or truncates `path` (UTF-8) for writing. An open file is closed first.
  void Rewrite(const std::string& path);
  // Opens the existing file `path` (UTF-8) for reading. An open file is closed first.
  void Reset(const std::string& path);

  // Output: the bytes of the line and CR LF, buffered.
  void WriteLn(std::string_view line) override;

  // Input.
  bool Eof();
  std::string ReadLn();

  // target.WriteLn(ReadLn()) with the same results (the text, the errors and their
  // order, what reaches `target` when either file fails part-way), a buffer at a time,
  // so that memory stays bounded by the buffers however long the line is.
  void CopyLn(TextFile& target);

  // Writes out what is buffered and closes the file; both are tested.
  void CloseFile();
  bool IsOpen() const;

 private:
  class HandleSource;
  enum class Mode { Closed, Input, Output };

  void Flush();
  Failure Put(std::string_view bytes);
  Failure PutLine(std::string_view text);
  Failure WriteOut();
  void DropFrom(std::uint64_t offset) noexcept;
  void Release() noexcept;
  [[noreturn]] void Fail(const Failure& failure);
  void RequireMode(Mode mode) const;

  Mode mode_ = Mode::Closed;
  file_api::FileHandle handle_;
  std::unique_ptr<char[]> output_;  // the output buffer, made at the first Rewrite
  std::size_t pending_ = 0;         // bytes in it not yet handed to the system
  std::uint64_t handedOut_ = 0;     // bytes of output handed to the system, written or not
  std::unique_ptr<HandleSource> source_;
  std::unique_ptr<LineReader> reader_;
};
