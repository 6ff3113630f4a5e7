// The reciprocal rule over the cells of the display: both indexes at their edges, the
// count that restarts from 0, and readings turned off in the display and in their rows.
#include "../support/thresholds_test_support.h"

#include "display/readings/cell_averages.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "thresholds/threshold_rules.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex::thresholds::testing {
namespace {

struct Shown {
  double res;
  int32_t sense = 1;
  bool use_res = true, use_ip = true;
  int32_t mask = 0;
};

class ReciprocalRuleTest : public ThresholdTest {
 protected:
  void SetUp() override {
    ThresholdTest::SetUp();
    display::reset_display_state();
    view::reset_view_state();
    display::reset_node_display_state();
  }
  void TearDown() override {
    display::reset_display_state();
    view::reset_view_state();
    display::reset_node_display_state();
    ThresholdTest::TearDown();
  }
  // One level of cells, one per plot point, each holding its readings (stored in line A
  // as well), with their cell values worked out as the display does.
  void display_cells(const std::vector<std::vector<Shown>>& cells) {
    view::ViewState& s = view::view_state();
    const auto points = static_cast<int32_t>(cells.size());
    s.plot_point_count = points;
    s.level_count = 1;
    s.display_readings = {db::ReadingValues{}};
    s.cell_reading_range.resize(1, points, 2, -1);
    s.cell_values.resize(1, points, 36, 0.0f);
    s.csem_cell_count.assign(static_cast<size_t>(2 * (points + 1)), 0);
    s.csem_cell_values.resize(1, points, 4, 0.0f);
    s.window_cell_counts.resize(1, points, 0, 0);
    s.window_cell_values.resize(1, points, 0, 0.0f);
    ids.clear();
    for (int32_t p = 1; p <= points; ++p) {
      const auto& readings = cells[static_cast<size_t>(p - 1)];
      if (readings.empty()) continue;
      s.cell_reading_range(1, p, 1) = static_cast<int32_t>(s.display_readings.size());
      for (const Shown& r : readings) {
        const int32_t id = add(line_a, {{"UseRes", Value(r.use_res)},
                                        {"UseIP", Value(r.use_ip)},
                                        {"DataMask", Value(r.mask)}});
        ids.push_back(id);
        db::ReadingValues d;
        d.ReadingID = id;
        d.UseReading = -1;
        d.UseRes = r.use_res ? -1 : 0;
        d.UseIP = r.use_ip ? -1 : 0;
        d.DataMask = r.mask;
        d.ApparentResistivity = r.res;
        d.ApparentResistivityError = d.ApparentResistivityModel = -9999;
        d.Mx = d.MxError = d.MxModel = d.PrimaryVoltage = -9999;
        d.SelfPotential = d.ContactResistance = d.TransmitterCurrent = -9999;
        d.ReadingSense = r.sense;
        s.display_readings.push_back(d);
      }
      s.display_reading_count = static_cast<int32_t>(s.display_readings.size()) - 1;
      s.cell_reading_range(1, p, 2) = s.display_reading_count;
      display::update_averages(p, 1);
    }
  }
  int32_t run(int16_t index, const std::string& flag, float thresh, bool test_only) {
    int32_t n = 7;  // whatever the caller passes
    apply_reciprocal_thresholds(index, tree, line_a, flag, thresh, test_only, n);
    return n;
  }
  const db::ReadingValues& shown(size_t k) { return view::view_state().display_readings[k + 1]; }
  std::vector<int32_t> ids;
};

TEST_F(ReciprocalRuleTest, WhichCellsFail) {
  struct Case {
    const char* what;
    int16_t index;
    float thresh;
    std::vector<Shown> cell;
    int32_t count;
  } cases[] = {
      // |100 - 300| x 100 / 400 = 50 %.
      {"reciprocals apart by more", 2, 40, {{100, 1}, {300, -1}}, 2},
      {"reciprocals apart by exactly the threshold", 2, 50, {{100, 1}, {300, -1}}, 0},
      {"one sense only never fails", 2, 0.5f, {{100, 1}, {300, 1}}, 0},
      // 120 - 100 = 20 against 120 x t / 100.
      {"spread above the share of the largest", 1, 10, {{100}, {120}}, 2},
      {"spread below it", 1, 20, {{100}, {120}}, 0},
      {"an unused resistivity is not part of the spread",
       1,
       10,
       {{100}, {120}, {500, 1, false}},
       3},
      {"no used resistivity: no spread to judge", 1, 10, {{100, 1, false}, {500, 1, false}}, 0},
      {"an unknown index", 3, 0, {{100, 1}, {300, -1}}, 0},
  };
  for (const Case& c : cases) {
    display_cells({c.cell});
    EXPECT_EQ(run(c.index, "UseIP", c.thresh, true), c.count) << c.what;
  }
}

TEST_F(ReciprocalRuleTest, FailingCellsTurnTheFlagOffInTheDisplayAndTheStoredRows) {
  display_cells({{{100, 1}, {300, -1}, {200, -1, true, false}}, {{100, 1}, {101, -1}}});
  EXPECT_EQ(run(2, "UseIP", 10, true), 2);
  EXPECT_EQ(flags(ids[0]), "1110");
  EXPECT_EQ(shown(0).UseIP, -1);
  EXPECT_FALSE(revised(line_a));

  EXPECT_EQ(run(2, "UseIP", 10, false), 2);  // the reading already off is not counted
  EXPECT_EQ(shown(0).UseIP, 0);
  EXPECT_EQ(shown(1).UseIP, 0);
  EXPECT_EQ(shown(3).UseIP, -1);  // the second cell passes
  EXPECT_EQ(flags(ids[0]), "1100");
  EXPECT_EQ(flags(ids[1]), "1100");
  EXPECT_EQ(flags(ids[2]), "1100");
  EXPECT_EQ(flags(ids[3]), "1110");
  EXPECT_TRUE(revised(line_a));
}

TEST_F(ReciprocalRuleTest, MaskCountsAnythingButOneAsOn) {
  display_cells({{{100, 1, true, true, 0}, {300, -1, true, true, 2}, {200, -1, true, true, 1}}});
  EXPECT_EQ(run(2, "DataMask", 10, false), 2);
  EXPECT_EQ(shown(1).DataMask, 1);
  EXPECT_EQ(flags(ids[0]), "1111");
  EXPECT_EQ(flags(ids[1]), "1111");
  EXPECT_EQ(flags(ids[2]), "1111");
}

TEST_F(ReciprocalRuleTest, NothingToDoChangesNoDate) {
  display_cells({{{100, 1}, {101, -1}}});
  EXPECT_EQ(run(2, "UseIP", 10, false), 0);
  EXPECT_FALSE(revised(line_a));
  EXPECT_THROW(run(2, "Owner", 10, false), kestrine::dao::Error);
}

}  // namespace
}  // namespace orvex::thresholds::testing
