// The forms' tests: a fresh program state and Qt's C locale before each test, and one
// application object, offscreen, for the test program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <memory>

#include "program/program_state.h"
#include "support/fresh_state.h"

namespace {

const bool kFreshProgram = kestrine::testing::add_reset_hook([] {
  orvex::reset_program_state();
  QLocale::setDefault(QLocale::c());
});

// Ended before static destruction: a shown window must not outlive main.
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[8] = "Orvexdb";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
