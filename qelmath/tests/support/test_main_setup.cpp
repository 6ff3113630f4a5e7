// Each test starts from a freshly loaded library, with the per-row pauses off.
#include "common/work_memory.h"
#include "library/library_state.h"
#include "support/fresh_state.h"

namespace {
const bool kFreshLibrary = kestrine::testing::add_reset_hook([] {
  qel::reset_library_state();
  qel::set_row_pauses_enabled(false);
});
}  // namespace
