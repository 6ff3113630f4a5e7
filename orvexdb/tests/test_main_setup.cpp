// Each test starts from a fresh program state and Qt's C locale. This hook is the one
// place the program's state reset is called from the tests.
#include <QLocale>

#include "support/fresh_state.h"
#include "util/util_state.h"

namespace {
const bool kFreshProgram = kestrine::testing::add_reset_hook([] {
  orvex::util::reset_util_state();
  QLocale::setDefault(QLocale::c());
});
}  // namespace
