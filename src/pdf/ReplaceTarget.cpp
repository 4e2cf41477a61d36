#include "pdf/ReplaceTarget.h"

#include <random>

#include "pdf/PdfFiles.h"
#include "platform/rtl/InOutError.h"

namespace {

// A name of its own beside the target: the same folder, so the rename is one step.
std::string TemporaryBeside(const std::string& target) {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix = ".zorbal-";
  for (int i = 0; i < 2; ++i) {
    for (unsigned bits = random(), n = 0; n < 8; ++n, bits >>= 4) suffix += kHex[bits & 0xF];
  }
  return target + suffix + ".part";
}

}  // namespace

bool ReplaceTarget(const std::string& target,
                   const std::function<void(const std::string&)>& produce,
                   const std::function<bool(const std::string&)>& complete) {
  const std::string temporary = TemporaryBeside(target);
  // Made first, and empty: a folder that is gone or closed to us is told before anything
  // else runs, with the code the HTML save gives for it.
  if (const int code = pdf_files::WriteNew(temporary, {})) RaiseInOutError(code);
  try {
    produce(temporary);
    if (!complete(temporary)) {
      pdf_files::Remove(temporary);
      return false;
    }
    if (const int code = pdf_files::RenameOver(temporary, target)) RaiseInOutError(code);
  } catch (...) {
    pdf_files::Remove(temporary);
    throw;
  }
  return true;
}
