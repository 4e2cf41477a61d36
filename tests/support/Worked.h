#pragma once
// ASSERT_TRUE(Worked(call())) for a call that reports a Failure: a failure prints its
// code and words.

#include <gtest/gtest.h>

#include "platform/rtl/Failure.h"

namespace testing_support {

inline testing::AssertionResult Worked(const Failure& failure) {
  if (!failure) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "failed with " << failure.code << ": " << failure.reason;
}

}  // namespace testing_support
