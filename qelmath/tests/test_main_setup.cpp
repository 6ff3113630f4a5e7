// Library-wide test settings: no per-row pauses in the test run.
#include <gtest/gtest.h>

#include "common/work_memory.h"

namespace {
class QuietLibrary : public ::testing::Environment {
 public:
  void SetUp() override { qel::set_row_pauses_enabled(false); }
};
const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLibrary);
}  // namespace
