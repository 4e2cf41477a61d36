#pragma once
// A PDF that could not be made: the browser is missing, failed or ran out of time.
// Its message is for the error box as it stands (PdfMessages.h).

#include "platform/rtl/Exception.h"

class EPdfError : public Exception {
 public:
  using Exception::Exception;
};

// The user cancelled it: nothing to report, the target is as it was.
class EPdfCancelled : public EPdfError {
 public:
  using EPdfError::EPdfError;
};
