// reset_library_state() leaves nothing of an earlier caller behind.
#include <gtest/gtest.h>

#include <vector>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "library/library_state.h"
#include "numerics/triangulation/triangulation.h"
#include "support/scratch_folder.h"

namespace {

TEST(LibraryState, ResetForgetsEveryPieceOfState) {
  const kestrine::testing::ScratchFolder scratch;
  auto& units = qel::UnitTable::instance();
  const int32_t unit = units.free_unit();
  ASSERT_TRUE(units.open(unit, scratch / "held.bin", qel::ByteFile::Mode::Create));
  qel::set_work_memory_budget(16);
  qel::set_row_pauses_enabled(false);
  qel::tri::set_swap_tolerance<float>();
  qel::tri::set_swap_tolerance<double>();
  qel::tri::search_seeds<float>() = {7, 8, 9};
  qel::tri::search_seeds<double>() = {7, 8, 9};

  qel::reset_library_state();

  EXPECT_FALSE(units.connected(unit));
  EXPECT_EQ(qel::work_memory_budget(), -1);
  EXPECT_NE(qel::try_alloc_work<float>(64), nullptr);
  EXPECT_EQ(qel::tri::swap_tolerance<float>(), 0.0f);
  EXPECT_EQ(qel::tri::swap_tolerance<double>(), 0.0);
  for (const qel::tri::Seeds s :
       {qel::tri::search_seeds<float>(), qel::tri::search_seeds<double>()})
    EXPECT_EQ((std::vector<int32_t>{s.ix, s.iy, s.iz}), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(qel::row_pauses_enabled());
}

}  // namespace
