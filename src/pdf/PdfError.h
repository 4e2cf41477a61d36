#pragma once
// A PDF that could not be made: the browser is missing, failed or ran out of time.
// Its message is for the error box as it stands (PdfMessages.h).

#include "platform/rtl/Exception.h"

class EPdfError : public Exception {
 public:
  using Exception::Exception;
};
