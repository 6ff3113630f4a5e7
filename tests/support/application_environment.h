// One Qt application object for a whole test program, ended before static destruction.
// Programs without widgets use it with QCoreApplication (QtDBus and QProcess need one):
//   const auto* const kApp = ::testing::AddGlobalTestEnvironment(
//       new kestrine::testing::ApplicationEnvironment<QCoreApplication>);
#pragma once

#include <gtest/gtest.h>

#include <memory>

namespace kestrine::testing {

template <class Application>
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<Application>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "kestrine";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<Application> app_;
};

}  // namespace kestrine::testing
