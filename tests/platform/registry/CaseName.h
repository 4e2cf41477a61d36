#pragma once
// Parameterised cases named by their `what`, so a test list (and CTest) says
// which case ran rather than printing the case's bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace registry_tests {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested) {
  std::string name;
  for (const char c : std::string(tested.param.what)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

}  // namespace registry_tests
