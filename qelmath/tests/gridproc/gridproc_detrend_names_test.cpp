// Side-output names of grid detrending: cut at the first "." of the file name only.
#include <gtest/gtest.h>

#include "gridproc/detrend/grid_detrend_names.h"

namespace {

struct NameCase {
  const char* output;
  const char* trend;
  const char* detrend;
};

TEST(GridDetrendNames, CutAtTheFirstDotOfTheFileName) {
  const NameCase cases[] = {
      {"area_QZtmp.grd", "area_trend.grd", "area_QZtmp_detrend.grd"},
      {"dir/area_QZtmp.grd", "dir/area_trend.grd", "dir/area_QZtmp_detrend.grd"},
      {"d.old/area.grd", "d.old/area_trend.grd", "d.old/area_detrend.grd"},
      {"d.old/out", "d.old/out_trend.grd", "d.old/out_detrend.grd"},
      {"d.old\\a.b.grd", "d.old\\a_trend.grd", "d.old\\a_detrend.grd"},
      {"out", "out_trend.grd", "out_detrend.grd"},
      {"_QZtmp.grd", "_QZtmp_trend.grd", "_QZtmp_detrend.grd"},
      {"x_QZtmp", "x_QZtmp_trend.grd", "x_QZtmp_detrend.grd"},
  };
  for (const NameCase& nc : cases) {
    EXPECT_EQ(qel::trend_grid_name(nc.output), nc.trend) << nc.output;
    EXPECT_EQ(qel::detrend_side_name(nc.output, "_detrend.grd"), nc.detrend) << nc.output;
  }
}

}  // namespace
