// The forms' tests: a fresh program state and Qt's C locale before each test, and one
// application object, offscreen, for the test program.
#include <gtest/gtest.h>

#include <QLocale>

#include "program/program_state.h"
#include "support/fresh_state.h"
#include "support/qt_app_environment.h"

namespace {

const bool kFreshProgram = kestrine::testing::add_reset_hook([] {
  orvex::reset_program_state();
  QLocale::setDefault(QLocale::c());
});

const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

}  // namespace
