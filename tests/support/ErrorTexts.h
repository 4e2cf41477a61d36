#pragma once
// The texts of the error boxes the headless platform has shown, in order: what a test
// compares against the messages the user would read (header only, for the suites that
// drive the form headless).

#include <string>
#include <vector>

#include "platform/vcl/headless/HeadlessPlatform.h"

namespace testing_support {

inline std::vector<std::string> ErrorTexts(const HeadlessPlatform& platform) {
  std::vector<std::string> texts;
  for (const auto& box : platform.ErrorBoxes()) texts.push_back(box.Text);
  return texts;
}

}  // namespace testing_support
