// The values of one display-grid cell from its repeat readings.
#include "display/readings/cell_averages.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvex::display {
namespace {

db::ReadingValues used(double res, int32_t sense = 1) {
  db::ReadingValues r;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.ApparentResistivity = res;
  r.ApparentResistivityError = r.ApparentResistivityModel = -9999;
  r.Mx = r.MxError = r.MxModel = r.PrimaryVoltage = -9999;
  r.SelfPotential = r.ContactResistance = -9999;
  r.TransmitterCurrent = -9999;
  r.ReadingSense = sense;
  r.SurveyFileID = 1;
  return r;
}

class CellAveragesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
  }
  void TearDown() override {
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
  }
  // One cell (1, 1) holding the readings.
  void cell(std::vector<db::ReadingValues> readings, int32_t windows = 0) {
    view::ViewState& s = view::view_state();
    const int32_t n = static_cast<int32_t>(readings.size());
    s.plot_point_count = s.level_count = 1;
    s.max_window_count = s.current_window_count = windows;
    s.display_readings = {db::ReadingValues{}};
    s.display_readings.insert(s.display_readings.end(), readings.begin(), readings.end());
    s.display_reading_count = n;
    s.cell_reading_range.resize(1, 1, 2, 0);
    s.cell_reading_range(1, 1, 1) = 1;
    s.cell_reading_range(1, 1, 2) = n;
    s.cell_values.resize(1, 1, 36, 0.0f);
    s.csem_cell_count.assign(4, 0);
    s.csem_cell_values.resize(1, 1, 4, 0.0f);
    s.window_cell_counts.resize(1, 1, windows, 0);
    s.window_cell_values.resize(1, 1, windows, 0.0f);
    update_averages(1, 1);
  }
  float slot(int32_t k) { return view::view_state().cell_values(1, 1, k); }
};

TEST_F(CellAveragesTest, SlotsOfTheCell) {
  struct Case {
    const char* what;
    std::function<std::vector<db::ReadingValues>()> readings;
    std::vector<std::pair<int32_t, float>> slots;
  } cases[] = {
      {"reciprocal pair",
       [] {
         return std::vector{used(100), used(100), used(300, -1)};
       },
       {{1, 166.66667f}, {13, 1}, {14, 2}, {16, 1}, {18, 50}, {21, 3}, {22, -9999}}},
      {"error percentage with a denominator of at least 1",
       [] {
         auto r = used(0.5);
         r.ApparentResistivityError = 0.2;
         return std::vector{r};
       },
       {{3, 20}, {1, 0.5f}}},
      {"signed voltage and absolute self potential",
       [] {
         auto a = used(10), b = used(10);
         a.PrimaryVoltage = 10, b.PrimaryVoltage = 30;
         a.SelfPotential = -15, b.SelfPotential = 5;
         return std::vector{a, b};
       },
       {{9, 20}, {10, 10}}},
      {"every reading flagged off",
       [] {
         auto a = used(10), b = used(20);
         a.UseReading = b.UseReading = 0;
         return std::vector{a, b};
       },
       {{0, 0},
        {1, -9999},
        {5, -9999},
        {12, -9999},
        {13, -9999},
        {14, -9999},
        {16, -9999},
        {18, -9999},
        {19, -9999},
        {20, 1},
        {21, 2},
        {22, 2}}},
      {"model, misfit and Z score of chargeability",
       [] {
         auto r = used(10);
         r.Mx = 20, r.MxModel = 18, r.MxError = 2, r.SD = 0.5;
         return std::vector{r};
       },
       {{5, 20}, {6, 18}, {7, 10}, {8, 1}, {0, 0.5f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reset_display_state();
    view::reset_view_state();
    cell(k.readings());
    for (const auto& [index, value] : k.slots)
      EXPECT_FLOAT_EQ(slot(index), value) << "slot " << index;
  }
}

TEST_F(CellAveragesTest, MaskedReadingsCountOnlyAsRepeats) {
  auto masked = used(500);
  masked.DataMask = 1;
  cell({used(100), masked});
  EXPECT_FLOAT_EQ(slot(1), 300);
  display_controls().Check_apply_mask = true;
  update_averages(1, 1);
  EXPECT_FLOAT_EQ(slot(1), 100);
  EXPECT_FLOAT_EQ(slot(21), 2);
}

TEST_F(CellAveragesTest, FileNumberIsThePositionOfTheSmallestFile) {
  ListControl& files = display_controls().Combo_file_list;
  files.add("All Files", 0);
  files.add("a", 4);
  files.add("b", 9);
  auto a = used(1), b = used(1);
  a.SurveyFileID = 9, b.SurveyFileID = 4;
  cell({a, b});
  EXPECT_FLOAT_EQ(slot(20), 1);
  auto c = used(1);
  c.SurveyFileID = 9;
  cell({c});
  EXPECT_FLOAT_EQ(slot(20), 2);
}

TEST_F(CellAveragesTest, CsemMagnitudesOfZeroLeaveNoFirstWindowMeanButWindowsAverage) {
  view::view_state().display_survey_type = 10;
  auto r = used(1);
  r.ReadingData.resize(2);
  r.ReadingData.at(4, 1) = 0;
  r.ReadingData.at(6, 1) = 4;
  r.ReadingData.at(6, 2) = 8;
  auto q = r;
  q.ReadingData.at(6, 1) = 6;
  cell({r, q}, 2);
  for (int32_t k = 1; k <= 4; ++k)
    EXPECT_FLOAT_EQ(view::view_state().csem_cell_values(1, 1, k), -99999);
  EXPECT_FLOAT_EQ(view::view_state().window_cell_values(1, 1, 1), 5);
  EXPECT_FLOAT_EQ(view::view_state().window_cell_values(1, 1, 2), 8);
}

TEST_F(CellAveragesTest, CountMaximaOnlyGrowUntilTheNextLoad) {
  cell({used(100), used(300, -1)});
  const int32_t pairs = view::view_state().cell_count_maxima[0];
  EXPECT_EQ(pairs, 1);
  view::view_state().display_readings[2].UseReading = 0;
  update_averages(1, 1);
  EXPECT_FLOAT_EQ(slot(13), -9999);
  EXPECT_EQ(view::view_state().cell_count_maxima[0], 1);
}

TEST_F(CellAveragesTest, AnEmptyOrOutsideCellIsLeftAlone) {
  cell({used(100)});
  view::view_state().cell_values(1, 1, 1) = 7;
  for (auto [p, l] : {std::pair{0, 1}, {1, 0}, {2, 1}, {1, 2}}) update_averages(p, l);
  view::view_state().cell_reading_range(1, 1, 1) = -1;
  update_averages(1, 1);
  EXPECT_FLOAT_EQ(slot(1), 7);
}

}  // namespace
}  // namespace orvex::display
