// The display's EM averaging hooks reach the averaging itself: the upkeep of a node, and
// the averaging of display-axis plot points that fills the one per-plot-point table.
#include "../support/survey_db_test_support.h"

#include "db/readings/reading_data_blob.h"
#include "display/node/node_display_state.h"
#include "import/em_averaging/em_average_state.h"
#include "processing/window_sets/time_window_set.h"
#include "program/em_average_hooks.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex::testing {
namespace {

using kestrine::dao::Value;

class EmAverageHooksTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    std::vector<float> centres, widths;
    for (int i = 1; i <= 4; ++i) centres.push_back(i * 1.0f), widths.push_back(0.5f);
    db().Execute(
        "INSERT INTO [Output Time Windows] (ID, Name, NumWindows, Windows, Widths) "
        "VALUES (1, 'T', 4, ?, ?)",
        {Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(widths))});
    line_ = add_node("Line 1", 6);
    for (double point : {10.0, 20.0})
      for (float offset : {0.0f, 2.0f}) {
        db::DecayMatrix decay;
        decay.resize(4);
        for (int i = 1; i <= 4; ++i) {
          decay.at(1, i) = centres[i - 1];
          for (int v = 4; v <= 6; ++v) decay.at(v, i) = static_cast<float>(point) + i + offset;
        }
        db().Execute(
            "INSERT INTO [Readings Data Table] (Owner, SurveyType, DataType, RxLine, TxLine, "
            "PlotPoint, Gain, Merged, UseReading, UseIP, TimeWindows, NumSamples, "
            "SamplesPerSecond, ReadingData) VALUES (?, 4, 1, 'R1', 'T1', ?, 1, 0, -1, -1, 1, 4, "
            "0, ?)",
            {Value(line_), Value(point), Value(db::encode_decay(decay))});
      }
    install_em_average_hooks();
  }
  long averaged() {
    auto rs = db().OpenRecordset(
        "SELECT COUNT(*) FROM [Readings Data Table] WHERE Gain = 0 AND Merged = 1");
    return rs.Fields(0).value().as_long();
  }
  int32_t line_ = 0;
};

TEST_F(EmAverageHooksTest, UpkeepAndDisplayAveragingRunTheRealRoutines) {
  display::NodeDisplayServices& services = display::node_display_state().services;
  ASSERT_TRUE(services.update_em_averages);
  ASSERT_TRUE(services.average_em_data);
  util::program_preferences().sem_delay_window = 4;
  services.update_em_averages(1, line_);
  EXPECT_EQ(averaged(), 2);
  EXPECT_EQ(import::em_average_state().max_tem_samples, 4);

  // The display axis holds the node's plot points from entry 1.
  view::ViewState& v = view::view_state();
  v.display_plot_points = {0.0, 10.0, 20.0};
  v.plot_point_count = 2;
  v.em_plot_point_values.clear();
  services.average_em_data(1, line_, "R1", "T1", 2, 2);
  EXPECT_EQ(averaged(), 2);
  ASSERT_EQ(v.em_plot_point_values.size(), 3u);
  ASSERT_GE(v.em_plot_point_values[2].size(), 5u);
  EXPECT_NEAR(v.em_plot_point_values[2][0], 1.0, 1e-6);  // two repeats 2 apart: SE 1
  EXPECT_FLOAT_EQ(static_cast<float>(v.em_plot_point_values[2][4]), 20 + 4 + 1);
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::testing
