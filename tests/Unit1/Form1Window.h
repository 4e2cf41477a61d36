#pragma once
// The main window as a test meets it: made by the application over the headless
// platform with an empty registry of the test's own, in a fresh current folder, shown,
// with the test as the user.

#include <gtest/gtest.h>

#include "Unit1.h"
#include "support/HeadlessDriver.h"
#include "support/TempDir.h"

class Form1Window : public testing::Test, protected testing_support::HeadlessDriver {
 protected:
  void SetUp() override { Start("Zorbal v. 1.3.", Form1); }

  testing_support::TempDir folder;
  testing_support::CurrentDirectory here{folder.path()};
};
