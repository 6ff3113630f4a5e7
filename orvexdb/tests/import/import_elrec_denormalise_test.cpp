// Undoing the ELREC normalisation: the factors of each window type and on-time, and
// the copy of the working values into the other value rows.
#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/readers/elrec/elrec_denormalise.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex::import {
namespace {

using ElrecDenormaliseTest = util::testing::UtilTest;

struct DenormaliseCase {
  const char* name;
  int32_t window_type;
  float on_time;
  double total_factor;
  std::vector<double> window_factors;  // windows beyond these stay unchanged
};

TEST_F(ElrecDenormaliseTest, FactorsByWindowTypeAndOnTime) {
  const DenormaliseCase cases[] = {
      {"arith_2s", 0, 2, 0.93, {1.67, 1.33, 1.13, 1.00, 0.89, 0.80, 0.72, 0.67, 0.61, 0.57}},
      {"arith_half", 0, 0.5f, 1.39, {1.67, 1.33, 1.13}},
      {"semilog_1s", 1, 1, 1.04, {2.54, 2.04, 1.75, 1.56, 1.31, 1.11, 0.98, 0.83, 0.69, 0.58}},
      {"semilog_half", 1, 0.5f, 1.06, {1.81, 1.22, 0.80}},
      {"log_half", 2, 0.5f, 0.76, {0.94, 0.68}},
      {"log_1s", 2, 1, 0.67, {0.61, 0.57, 0.61}},
      {"log_2s", 2, 2, 1.00, {1.95, 1.50, 1.05, 0.70}},
      {"log_4s", 2, 4, 1.11, {2.56, 2.13, 1.61, 1.15, 0.73}},
      {"log_3s", 2, 3, 1.27, {3.45, 2.86, 2.33, 1.79, 1.27, 0.78}},
      {"other_type", 7, 2, 1.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    import_options().import_elrec_window_type = c.window_type;
    processing::current_window_set().NumWindows = 10;
    db::ReadingWithTexts& r = db::current_reading();
    r.TotalChargeability = 10;
    r.ReadingData.resize(10);
    for (int32_t w = 1; w <= 10; ++w) {
      r.ReadingData.at(4, w) = static_cast<float>(w);
      r.ReadingData.at(5, w) = r.ReadingData.at(6, w) = -5;
    }
    r.ReadingData.at(4, 2) = -1e32f;  // an unset value stays unset
    denormalise_elrec_values(c.on_time);
    EXPECT_NEAR(r.TotalChargeability, 10 * c.total_factor, 1e-9);
    for (int32_t w = 1; w <= 10; ++w) {
      const auto i = static_cast<std::size_t>(w - 1);
      const double factor = i < c.window_factors.size() ? c.window_factors[i] : 1.0;
      if (w == 2)
        EXPECT_LT(r.ReadingData.at(4, w), -1e30f);
      else
        EXPECT_FLOAT_EQ(r.ReadingData.at(4, w), static_cast<float>(w * factor)) << w;
      EXPECT_EQ(r.ReadingData.at(5, w), r.ReadingData.at(4, w));
      EXPECT_EQ(r.ReadingData.at(6, w), r.ReadingData.at(4, w));
    }
  }
}

}  // namespace
}  // namespace orvex::import
