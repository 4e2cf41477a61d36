#pragma once
// How a call below the form tells that it failed, in rtl, the registry and the file
// steps of the PDF and Word writers alike: the Windows error code that the program's
// messages are keyed to (WindowsErrors.h; 0 when the call worked) and, beside it, the
// words a message gives for it: the system's own (SystemReason.h), or what the call
// knows more, such as "<file>, line 7: <what is wrong>" of the settings file.
//
// Not a std::error_code: the words a message gives are those of the error the system
// raised (strerror of the errno), which the Windows code it becomes no longer tells, so
// they travel with the code. The user's message is made above this, where the program
// raises its exceptions (EInOutError, ERegistryException, EPdfError).

#include <string>
#include <utility>

struct [[nodiscard]] Failure {
  Failure() = default;
  // A failure of its code alone, as {kErrorMoreData}, or with its words.
  Failure(int windowsCode, std::string words = {}) : code(windowsCode), reason(std::move(words)) {}
  Failure(bool) = delete;  // a true or false is no code: `return true` stays an error

  int code = 0;
  std::string reason;  // "" when there is nothing to say beyond the code
  explicit operator bool() const { return code != 0; }
};
