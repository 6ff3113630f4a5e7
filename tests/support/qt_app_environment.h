// One application object for a whole widget test program, ended before static
// destruction so that no shown widget's platform window outlives main. Widget tests run
// on the offscreen platform unless the caller chose another. Register it once per test
// program:
//   const auto* const kApp = ::testing::AddGlobalTestEnvironment(
//       new kestrine::testing::QtApplicationEnvironment);
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kestrine::testing {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "kestrine";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

}  // namespace kestrine::testing
