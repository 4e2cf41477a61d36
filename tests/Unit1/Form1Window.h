#pragma once
// The main window as a test meets it: made by the application over the headless
// platform with an empty registry of the test's own, in a fresh current folder, shown,
// with the test as the user.

#include <gtest/gtest.h>

#include "Unit1.h"
#include "platform/vcl/headless/HeadlessPlatform.h"
#include "support/ErrorTexts.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

class Form1Window : public testing::Test {
 protected:
  void SetUp() override {
    application.SetTitle("Zorbal v. 1.3.");
    application.CreateForm(Form1);
    HeadlessPeer(*Form1).Show();
  }

  static HeadlessControlPeer& User(const TControl& control) { return HeadlessPeer(control); }
  static HeadlessFormPeer& Window() { return HeadlessPeer(*Form1); }
  // The texts of the error boxes shown so far, in order.
  std::vector<std::string> Errors() const { return testing_support::ErrorTexts(platform); }

  testing_support::TempDir folder;
  testing_support::CurrentDirectory here{folder.path()};
  testing_support::TestRegistry registry;
  HeadlessPlatform platform{registry.Api()};
  TApplication application{platform};
};
