// Each test starts from a fresh program state and Qt's C locale. This hook is the one
// place the program's state reset is called from the tests.
#include <QLocale>

#include "support/fresh_state.h"
#include "program/program_state.h"

namespace {
const bool kFreshProgram = kestrine::testing::add_reset_hook([] {
  orvex::reset_program_state();
  QLocale::setDefault(QLocale::c());
});
}  // namespace
