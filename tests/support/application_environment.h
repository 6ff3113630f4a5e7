// One Qt application object for a whole test program, ended before static destruction.
// Programs without widgets use it with QCoreApplication (QtDBus and QProcess need one):
//   const auto* const kApp = ::testing::AddGlobalTestEnvironment(
//       new kestrine::testing::ApplicationEnvironment<QCoreApplication>);
#pragma once

#include <gtest/gtest.h>

#include "base/number_format.h"

#include <memory>

namespace kestrine::testing {

// An application object that puts the C library's numbers back in the C locale after
// Qt adopted the user's, as the program does with its own. Every test that makes an
// application object makes this one:
//   kestrine::testing::TestApplication<QApplication> app{argc, argv};
template <class Application>
class TestApplication : public Application {
 public:
  TestApplication(int& argc, char** argv) : Application(argc, argv) {
    kestrine::base::use_c_numeric_locale();
  }
};

template <class Application>
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<TestApplication<Application>>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "kestrine";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<Application> app_;
};

}  // namespace kestrine::testing
