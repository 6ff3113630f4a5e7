// The level readings of one pseudodepth of the checked nodes and their averaged points.
#include "../support/site_map_test_support.h"

#include "dao/layer_state.h"
#include "processing/site_map/level_data.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace orvex::processing {
namespace {

using kestrine::dao::Value;
using testing::Columns;
using testing::FakeTree;

class LevelDataTest : public testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    line_ = add_node("Line 1", 1);
    // The column the structure upgrade adds.
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN DecayEdited BIT");
    auto& d = view::view_state();
    d.display_survey_type = 1;
    d.level_count = 2;
    d.plot_point_count = 5;
    d.display_levels = {0.0, 7.5, 12.2};
    d.current_level = 2;
  }
  // A complete used reading at the pseudodepth, with its electrode configuration.
  int32_t level_reading(double depth, double c1, Columns more = {}) {
    Columns c = {{"DataType", Value(1)},
                 {"UseRes", Value(true)},
                 {"UseIP", Value(true)},
                 {"ReadingSense", Value(1)},
                 {"DecayEdited", Value(false)},
                 {"TxLineNumber", Value(100.0)},
                 {"RxLineNumber", Value(100.0)},
                 {"C1", Value(c1)},
                 {"C2", Value(c1 + 10)},
                 {"P1", Value(c1 + 20)},
                 {"P2", Value(c1 + 30)},
                 {"PseudoDepth", Value(depth)},
                 {"TransmitterCurrent", Value(1000.0)},
                 {"SelfPotential", Value(5.0)},
                 {"ContactResistance", Value(-2.0)},
                 {"SD", Value(0.5)},
                 {"PlotPointX", Value(c1)},
                 {"PlotPointY", Value(0.0)},
                 {"ApparentResistivity", Value(100.0)},
                 {"Mx", Value(10.0)}};
    for (auto& [name, value] : more) {
      bool replaced = false;
      for (auto& [n, v] : c)
        if (n == name) v = value, replaced = true;
      if (!replaced) c.emplace_back(name, value);
    }
    return reading(line_, c);
  }
  FakeTree tree(bool checked = true) const {
    return FakeTree({{1, 0, checked}, {line_, 1, checked}});
  }
  LevelDisplay& level() { return processing_state().level_display; }
  int32_t line_ = 0;
};

TEST_F(LevelDataTest, StatementFollowsTheSelection) {
  auto& d = view::view_state();
  const std::string head =
      "Select * FROM [Readings Data Table] WHERE CLNG(PseudoDepth*10)/10 = 12.2 AND DataType = 1";
  const std::string tail = " ORDER BY TxLineNumber,C1,C2,RxLineNumber,P1,P2;";
  EXPECT_EQ(level_statement("").sql, head + tail);
  EXPECT_EQ(level_statement("3,4").sql, head + " AND Owner IN(3,4)" + tail);
  d.selected_frequency_index = 1;
  d.selected_frequency = 0.3;
  d.selected_rx_dipole_index = 2;
  d.selected_rx_dipole = 12.3;
  d.selected_time_windows = 7;
  d.selected_reading_sense = -1;
  EXPECT_EQ(level_statement("").sql, head +
                                         " AND TxFreq = 0.3 AND ReadingSense = -1 AND RxDipole = "
                                         "12.3 AND TimeWindows = 7" +
                                         tail);
  d.display_survey_type = 4;
  d.selected_reading_sense = -999;
  d.display_data_type = 2;
  EXPECT_NE(level_statement("").sql.find("DataType = 2 AND Gain > 0  AND RxDipole"),
            std::string::npos);
  d.display_survey_type = 10;
  d.selected_reading_sense = 2;
  EXPECT_NE(level_statement("").sql.find("DataType = 2 AND SurveyType = 10 AND Component = 'Ey' "
                                         "ORDER"),
            std::string::npos);
  d.display_survey_type = 9;
  const LevelStatement rip = level_statement("5");
  EXPECT_EQ(rip.sql,
            "SELECT * FROM [Readings Data Table] WHERE TxLine = ? AND DataType = 2 AND "
            "SurveyType = 9 AND Component = 'Ey' AND Owner IN(5) ORDER BY RxLineNumber,Component;");
  EXPECT_TRUE(rip.binds_tx_line);
  d.current_level = 0;
  EXPECT_TRUE(level_statement("").sql.empty());
}

TEST_F(LevelDataTest, PseudodepthsRoundHalfToEvenAndSinglesMatchTheirText) {
  level_reading(12.25, 0);
  level_reading(12.35, 100);
  level_reading(12.2, 200, {{"TxFreq", Value(0.3f)}, {"RxDipole", Value(12.3f)}});
  auto& d = view::view_state();
  load_display_level_data(tree());
  ASSERT_EQ(level().level_reading_count, 2);
  EXPECT_EQ(level().level_readings[1].PseudoDepth, 12.2);
  d.display_levels[2] = 12.4;
  load_display_level_data(tree());
  ASSERT_EQ(level().level_reading_count, 1);
  EXPECT_EQ(level().level_readings[1].PseudoDepth, 12.4);
  d.display_levels[2] = 12.2;
  d.selected_frequency_index = 1;
  d.selected_frequency = 0.3;
  d.selected_rx_dipole_index = 1;
  d.selected_rx_dipole = 12.3;
  load_display_level_data(tree());
  ASSERT_EQ(level().level_reading_count, 1);
  EXPECT_EQ(level().level_readings[1].C1, 200);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql.rfind(
                "Select * FROM [Readings Data Table] WHERE CLNG(PseudoDepth*10)/10 = 12.2 AND "
                "DataType = 1 AND TxFreq = 0.3",
                0),
            0u);
}

TEST_F(LevelDataTest, NullsBecomeMissingOrStopTheLoad) {
  level_reading(12.2, 0, {{"PrimaryVoltage", Value(nullptr)}, {"Mx", Value(nullptr)}});
  load_display_level_data(tree());
  ASSERT_EQ(level().level_reading_count, 1);
  EXPECT_EQ(level().level_readings[1].PrimaryVoltage, -9999);
  EXPECT_EQ(level().level_readings[1].Mx, -9999);
  EXPECT_EQ(level().level_point_count, 1);
  EXPECT_TRUE(shown().empty());

  level_reading(12.2, 100, {{"SD", Value(nullptr)}});
  load_display_level_data(tree());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while loading the depth leve data: ", 0), 0u);
  EXPECT_EQ(level().level_reading_count, 1);
  EXPECT_EQ(level().level_point_count, 0);
}

TEST_F(LevelDataTest, NothingLoadedKeepsEarlierTablesWithZeroCounts) {
  level_reading(12.2, 0);
  load_display_level_data(tree());
  ASSERT_EQ(level().level_point_count, 1);
  view::view_state().display_levels[2] = 3.0;
  load_display_level_data(tree());
  EXPECT_EQ(level().level_reading_count, 0);
  EXPECT_EQ(level().level_point_count, 0);
  EXPECT_EQ(level().level_readings.size(), 2u);
}

TEST_F(LevelDataTest, RipMeanDipoleOfOneOrLessBecomesHundred) {
  auto& d = view::view_state();
  d.display_survey_type = 9;
  d.selected_tx_lines = {"Tx O'Brien", ""};
  level_reading(5, 0,
                {{"TxLine", Value("Tx O'Brien")},
                 {"Dipole", Value(0.5f)},
                 {"RxOffsetX", Value(0.0f)},
                 {"RxOffsetY", Value(0.0f)}});
  level_reading(5, 10, {{"TxLine", Value("Tx O'Brien")}});
  level_reading(5, 20,
                {{"TxLine", Value("Tx O")},
                 {"Dipole", Value(50.0f)},
                 {"RxOffsetX", Value(0.0f)},
                 {"RxOffsetY", Value(0.0f)}});
  load_display_level_data(tree());
  EXPECT_EQ(level().level_reading_count, 2);
  EXPECT_EQ(level().level_mean_dipole, 100);
  db().Execute(
      "UPDATE [Readings Data Table] SET Dipole = 30, RxOffsetX = 0, RxOffsetY = 0 WHERE C1 = 10");
  load_display_level_data(tree());
  EXPECT_DOUBLE_EQ(level().level_mean_dipole, 15.25);
}

// Averages of hand-made readings, without the database.
class LevelAveragesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& d = view::view_state();
    d.display_survey_type = 1;
    d.display_levels = {0.0, 10.0};
    d.current_level = 1;
  }
  db::ReadingWithTexts make(double c1, double res, int sense = 1) {
    db::ReadingWithTexts r;
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.TxLineNumber = r.RxLineNumber = 100;
    r.C1 = c1, r.C2 = c1 + 10, r.P1 = c1 + 20, r.P2 = c1 + 30;
    r.PseudoDepth = 10;
    r.ApparentResistivity = res;
    r.ApparentResistivityError = r.ApparentResistivityModel = -9999;
    r.Mx = 5, r.MxError = r.MxModel = -9999;
    r.PrimaryVoltage = 20, r.SelfPotential = -3, r.TransmitterCurrent = 500,
    r.ContactResistance = 1;
    r.SD = 0.1;
    r.ReadingSense = sense;
    r.PlotPointX = c1 + 15;
    return r;
  }
  const std::array<float, level_slot_count>& run(std::vector<db::ReadingWithTexts> readings) {
    LevelDisplay& l = processing_state().level_display;
    l.level_reading_count = static_cast<int32_t>(readings.size());
    readings.insert(readings.begin(), db::ReadingWithTexts{});
    l.level_readings = readings;
    l.level_point_values.assign(readings.size(), {});
    l.level_point_positions.assign(readings.size(), {});
    update_level_averages();
    return l.level_point_values[1];
  }
  LevelDisplay& level() { return processing_state().level_display; }
};

TEST_F(LevelAveragesTest, RepeatsOfOneConfigurationMakeOnePoint) {
  auto a = make(0, 100), b = make(0, 300, -1), c = make(40, 50);
  a.ApparentResistivityError = 10;
  a.ApparentResistivityModel = 120;
  b.DecayEdited = -1;
  const auto& v = run({a, b, c});
  ASSERT_EQ(level().level_point_count, 2);
  EXPECT_FLOAT_EQ(v[0], 0.1f);
  EXPECT_FLOAT_EQ(v[1], 200);
  EXPECT_FLOAT_EQ(v[2], 120);
  EXPECT_FLOAT_EQ(v[3], 10);  // 10 / 100 in percent
  EXPECT_FLOAT_EQ(v[4], 2);   // (120 - 100) / 10
  EXPECT_FLOAT_EQ(v[5], 5);
  EXPECT_EQ(v[6], -9999);
  EXPECT_FLOAT_EQ(v[9], 20);
  EXPECT_FLOAT_EQ(v[10], 3);
  EXPECT_FLOAT_EQ(v[11], 500);
  EXPECT_FLOAT_EQ(v[13], 1);
  EXPECT_FLOAT_EQ(v[14], 1);
  EXPECT_FLOAT_EQ(v[15], 100);
  EXPECT_FLOAT_EQ(v[16], 1);
  EXPECT_FLOAT_EQ(v[17], 300);
  EXPECT_FLOAT_EQ(v[18], 50);  // |100 - 300| / 400
  EXPECT_FLOAT_EQ(v[19], 1);
  EXPECT_FLOAT_EQ(v[21], 2);
  EXPECT_EQ(v[22], -9999);
  EXPECT_EQ(v[20], 0);
  for (size_t s = 25; s < level_slot_count; ++s) EXPECT_EQ(v[s], 0) << s;
  const auto& pos = level().level_point_positions[2];
  EXPECT_EQ(pos[3], 40);
  EXPECT_EQ(pos[7], 55);
  const auto& max = view::view_state().cell_count_maxima;
  EXPECT_EQ(max[view::count_maximum_position(21)], 2);
  EXPECT_EQ(max[view::count_maximum_position(13)], 1);
}

TEST_F(LevelAveragesTest, UnusedGroupsGiveNoPointAndFlagsAreCounted) {
  auto a = make(0, 100), b = make(40, 50), c = make(40, 70);
  a.UseReading = 0;
  b.UseRes = b.UseIP = 0;
  c.UseReading = 0;
  run({a, b, c});
  ASSERT_EQ(level().level_point_count, 1);
  const auto& v = level().level_point_values[1];
  EXPECT_EQ(level().level_point_positions[1][3], 40);
  for (size_t s = 1; s <= 9; ++s) EXPECT_EQ(v[s], -9999) << s;
  EXPECT_FLOAT_EQ(v[10], 3);
  EXPECT_FLOAT_EQ(v[21], 2);
  EXPECT_FLOAT_EQ(v[22], 1);
  EXPECT_FLOAT_EQ(v[23], 1);
  EXPECT_FLOAT_EQ(v[24], 1);
  EXPECT_EQ(v[0], 0);
}

TEST_F(LevelAveragesTest, ErrorPercentIsTakenAgainstAtLeastOne) {
  auto a = make(0, 0.5);
  a.ApparentResistivityError = 0.2;
  const auto& v = run({a});
  EXPECT_FLOAT_EQ(v[3], 20);
}

TEST_F(LevelAveragesTest, VectorModeBucketsByComponentAndSignOfVp) {
  auto& d = view::view_state();
  d.display_survey_type = 9;
  d.selected_reading_sense = 0;
  auto ex = make(0, 100), ey = make(5, 40), deep = make(7, 60);
  ex.Component = "Ex", ex.RxOffsetX = 1, ex.RxOffsetY = 0;
  ey.Component = "Ey", ey.PrimaryVoltage = -1, ey.RxOffsetX = 0, ey.RxOffsetY = 1;
  deep.Component = "Ex", deep.PseudoDepth = 30;
  const auto& v = run({ex, ey, deep});
  ASSERT_EQ(level().level_point_count, 1);  // one receiver line
  EXPECT_FLOAT_EQ(v[14], 2);
  EXPECT_FLOAT_EQ(v[16], 1);
  // x = mean A (80) x offset 0 (the deep reading's) + mean B (-40) x 0; y = -40.
  EXPECT_FLOAT_EQ(v[15], 0);
  EXPECT_FLOAT_EQ(v[17], -40);
  EXPECT_FLOAT_EQ(v[1], 70);  // the deep reading is off the level
}

}  // namespace
}  // namespace orvex::processing
