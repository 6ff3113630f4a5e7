// Dipole summing: the chains it forms, the values of the summed readings, the summed
// file, and the command that runs it over the current node.
#include "../support/node_commands_test_support.h"

#include "commands/node_recalculation.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_file_registration.h"
#include "processing/readings/dipole_summing.h"
#include "mainwin/node_commands/dipole_summing_command.h"
#include "processing/decay/decay_matrix.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;

struct Dipole {
  double p1, p2;
  double vp = 10;
  double current = 1000;
  float decay = 4;  // every working value of the decay
  int32_t sense = 1;
  int32_t file = 0;  // 0: the field file
  bool use_ip = true;
};

class DipoleSummingTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    line = node(0, "Line 1");
    // The readings' window set: three windows of 100 ms from 100 ms, Mx over all.
    processing::TimeWindowSet set;
    set.Name = "Three";
    set.NumWindows = 3;
    set.Windows = {150, 250, 350};
    set.Widths = {100, 100, 100};
    set.FirstDelay = 100;
    set.MxStart = 100;
    set.MxEnd = 400;
    auto rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]");
    rs.AddNew();
    processing::write_window_row(rs, set);
    window_set = rs.Fields("ID").value().as_long();
    field_file = db::store_file_name("field.dat", "IPR-12");
    // Something else on display: one window of another set.
    processing::TimeWindowSet& current = processing::current_window_set();
    current.ID = 999;
    current.NumWindows = 1;
    current.Windows = {5000};
    current.Widths = {10};
  }
  int32_t add(const Dipole& d) {
    processing::DecayMatrix decay;
    decay.resize(3);
    for (int w = 1; w <= 3; ++w) {
      decay.at(1, w) = 50.0f + 100.0f * static_cast<float>(w);
      decay.at(2, w) = 100.0f;
      decay.at(3, w) = 7.0f;
      for (int c : {4, 5, 6}) decay.at(c, w) = d.decay;
    }
    return reading(line, {{"DataType", Value(1)},
                          {"SurveyType", Value(1)},
                          {"RxDipole", Value(10.0f)},
                          {"UseReading", Value(true)},
                          {"UseRes", Value(true)},
                          {"UseIP", Value(d.use_ip)},
                          {"SamplesPerSecond", Value(0.0f)},
                          {"ReadingSense", Value(d.sense)},
                          {"C1", Value(-20.0)},
                          {"C2", Value(-10.0)},
                          {"P1", Value(d.p1)},
                          {"P2", Value(d.p2)},
                          {"C1X", Value(-20.0)},
                          {"C2X", Value(-10.0)},
                          {"P1X", Value(d.p1)},
                          {"P2X", Value(d.p2)},
                          {"C1Y", Value(0.0)},
                          {"C2Y", Value(0.0)},
                          {"P1Y", Value(0.0)},
                          {"P2Y", Value(0.0)},
                          {"C1Depth", Value(0.0)},
                          {"C2Depth", Value(0.0)},
                          {"P1Depth", Value(0.0)},
                          {"P2Depth", Value(0.0)},
                          {"TxLine", Value("100N")},
                          {"RxLine", Value("100N")},
                          {"TransmitterCurrent", Value(d.current)},
                          {"PrimaryVoltage", Value(d.vp)},
                          {"SelfPotential", Value(d.vp / 10)},
                          {"SD", Value(1.0)},
                          {"SurveyFileID", Value(d.file ? d.file : field_file)},
                          {"NumSamples", Value(3)},
                          {"TimeWindows", Value(window_set)},
                          {"MxStart", Value(100.0f)},
                          {"MxEnd", Value(400.0f)},
                          {"ReadingData", Value(processing::encode_decay(decay))}});
  }
  void four_adjacent() {
    for (int k = 0; k < 4; ++k) add({10.0 * k, 10.0 * (k + 1), 10.0 * (k + 1)});
  }
  struct Sum {
    int32_t id;
    double p1, p2, vp, rx_dipole;
    int32_t repeats;
  };
  // The stored sums of the node in the order they were stored.
  std::vector<Sum> sums(const std::string& file = "Summed Dipoles 2") {
    std::vector<Sum> out;
    auto files = db().OpenRecordset("SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?",
                                    {Value(file)});
    if (files.IsEOF()) return out;
    auto rs = db().OpenRecordset(
        "SELECT * FROM [Readings Data Table] WHERE SurveyFileID = ? ORDER BY ReadingID",
        {files.Fields("ID").value()});
    auto at = [&](const char* column) {
      const Value v = rs.Fields(column).value();
      return v.is_null() ? -1.0e30 : v.as_double();
    };
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back({static_cast<int32_t>(at("ReadingID")), at("P1"), at("P2"),
                     at("PrimaryVoltage"), at("RxDipole"),
                     static_cast<int32_t>(at("RepeatCount"))});
    return out;
  }
  int32_t sum(float n, std::vector<int32_t> excluded = {}) {
    int32_t status = 99;
    processing::sum_dipoles(id_of(line), n, excluded, commands::dipole_summing_rows(), count,
                            status);
    return status;
  }
  int32_t line = 0;
  int32_t window_set = 0;
  int32_t field_file = 0;
  int32_t count = 0;
};

TEST_F(DipoleSummingTest, AdjacentDipolesOfOneTransmitter) {
  four_adjacent();
  EXPECT_EQ(sum(2), 0);
  EXPECT_EQ(count, 3);
  const std::vector<Sum> s = sums();
  ASSERT_EQ(s.size(), 3u);
  const double expected[3][3] = {{0, 20, 30}, {10, 30, 50}, {20, 40, 70}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s[i].p1, expected[i][0]);
    EXPECT_EQ(s[i].p2, expected[i][1]);
    EXPECT_NEAR(s[i].vp, expected[i][2], 1e-4);
    EXPECT_EQ(s[i].rx_dipole, 20);
    EXPECT_EQ(s[i].repeats, 2);
  }
  // The file of the sums, and the resistivity of the longer dipole.
  auto file = db().OpenRecordset("SELECT * FROM [Survey Data Files] WHERE SurveyFile = ?",
                                 {Value("Summed Dipoles 2")});
  ASSERT_FALSE(file.IsEOF());
  EXPECT_EQ(file.Fields("Instrument").value().as_text(), "Dipole summing");
  EXPECT_EQ(db::current_survey_file_id(), file.Fields("ID").value().as_long());
  const double k = db::calculate_geometric_factor(0, 0, 0, 20, 0, 0, -20, 0, 0, -10, 0, 0) / 2 /
                   std::numbers::pi;
  EXPECT_NEAR(number(s[0].id, "GeometricFactor"), k, 1e-12);
  EXPECT_NEAR(number(s[0].id, "ApparentResistivity"), 30.0 / 1000 / k, 1e-3);
  EXPECT_EQ(number(s[0].id, "TimeWindows"), window_set);
}

TEST_F(DipoleSummingTest, SummedDecayKeepsItsWindowsAndItsOwnSet) {
  add({0, 10, 10, 1000, 4});
  add({10, 20, 20, 1000, 8});
  const processing::TimeWindowSet on_display = processing::current_window_set();
  ASSERT_EQ(sum(2), 0);
  const std::vector<Sum> s = sums();
  ASSERT_EQ(s.size(), 1u);
  // Times, widths and third values of the start reading; the mean working values.
  const Value blob = value(s[0].id, "ReadingData");
  processing::DecayMatrix decay;
  ASSERT_TRUE(processing::decode_decay(blob.as_bytes(), 3, decay));
  for (int w = 1; w <= 3; ++w) {
    EXPECT_EQ(decay.at(1, w), 50.0f + 100.0f * static_cast<float>(w));
    EXPECT_EQ(decay.at(2, w), 100.0f);
    EXPECT_EQ(decay.at(3, w), 7.0f);
    EXPECT_EQ(decay.at(4, w), 6.0f);
  }
  // Mx over the start reading's own set, whatever set the display left in force, which
  // is given back.
  EXPECT_NEAR(number(s[0].id, "Mx"), 6.0, 1e-5);
  EXPECT_EQ(processing::current_window_set().ID, on_display.ID);
  EXPECT_EQ(processing::current_window_set().Windows, on_display.Windows);
}

TEST_F(DipoleSummingTest, RepeatsAreAveragedAtTheStartCurrent) {
  add({0, 10, 10, 1000});
  add({0, 10, 20, 500});  // a repeat at half the current: 40 mV at 1000 mA
  add({10, 20, 30, 1000});
  ASSERT_EQ(sum(2), 0);
  const std::vector<Sum> s = sums();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].vp, (10 + 40) / 2.0 + 30, 1e-4);
  EXPECT_EQ(s[0].repeats, 3);
  EXPECT_NEAR(number(s[0].id, "SelfPotential"), (1 + 2 + 3) / 3.0, 1e-6);
  EXPECT_NEAR(number(s[0].id, "TransmitterCurrent"), 1000, 1e-6);
}

TEST_F(DipoleSummingTest, ChainRules) {
  struct Case {
    const char* what;
    std::vector<Dipole> dipoles;
    float n;
    std::vector<std::pair<double, double>> expected;  // P1, P2 of each sum
    const char* file;
  };
  const std::vector<Case> cases = {
      {"N = 2.4 sums three dipoles",
       {{0, 10}, {10, 20}, {20, 30}, {30, 40}},
       2.4f,
       {{0, 30}, {10, 40}},
       "Summed Dipoles 2"},
      {"senses never mix",
       {{0, 10, 10, 1000, 4, 1},
        {10, 20, 10, 1000, 4, 1},
        {20, 30, 10, 1000, 4, -1},
        {30, 40, 10, 1000, 4, -1}},
       2,
       {{0, 20}, {20, 40}},
       "Summed Dipoles 2"},
      {"an excluded reading is passed over",
       {{0, 10}, {5, 15, 10, 1000, 4, 1, 77}, {10, 20}},
       2,
       {{0, 20}},
       "Summed Dipoles 2"},
      {"a start without current makes no sum",
       {{0, 10, 10, 0}, {10, 20}, {20, 30}},
       2,
       {{10, 30}},
       "Summed Dipoles 2"},
      {"two dipole sizes reach one level; the later one ends it",
       {{0, 10}, {10, 20, 20}, {10, 30, 30}},
       2,
       {{0, 30}},
       "Summed Dipoles 2"},
      {"a gap ends the chain", {{0, 10}, {20, 30}}, 2, {}, "Summed Dipoles 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const Dipole& d : c.dipoles) add(d);
    sum(c.n, {77});
    std::vector<std::pair<double, double>> got;
    for (const Sum& s : sums(c.file)) got.emplace_back(s.p1, s.p2);
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(DipoleSummingTest, RunAgainReplacesTheSumsOfThatCount) {
  four_adjacent();
  sum(2);
  sum(2, processing::summed_dipole_file_ids(db()));
  EXPECT_EQ(sums().size(), 3u);
}

TEST_F(DipoleSummingTest, RefusalsAndGuards) {
  four_adjacent();
  EXPECT_EQ(sum(1), -1);
  EXPECT_EQ(sum(33), -1);
  EXPECT_EQ(prompt_->texts().back(), "At most 32 consecutive dipoles can be summed");
  EXPECT_TRUE(sums().empty());
  db().Execute("DELETE FROM [Readings Data Table] WHERE P1 > 0");
  EXPECT_EQ(sum(2), -1);  // a single qualifying reading
  EXPECT_EQ(count, 0);
}

TEST_F(DipoleSummingTest, AFailureKeepsNoSumOfTheCall) {
  four_adjacent();
  // The store cannot write a column the table lacks: it fails at the first sum.
  db().Execute("ALTER TABLE [Readings Data Table] DROP COLUMN RepeatCount");
  EXPECT_EQ(sum(2), -1);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(sums().empty());
  auto files = db().OpenRecordset("SELECT Count(*) FROM [Survey Data Files] WHERE SurveyFile = ?",
                                  {Value("Summed Dipoles 2")});
  EXPECT_EQ(files.Fields(0).value().as_long(), 0);
  EXPECT_TRUE(prompt_->texts().back().starts_with("An error occured while summing the dipoles: "));
}

TEST_F(DipoleSummingTest, SumsCarryNothingOfAnotherReading) {
  db::ReadingWithTexts& left = db::current_reading();
  left.Component = "Ex";
  left.ApparentResistivityModel = 55;
  left.EMC_nwind = 7;
  // P1 and P2 on the perpendicular bisector of C1 and C2: no factor.
  add({-25, -15});
  add({-15, -5});
  db().Execute("UPDATE [Readings Data Table] SET P1X = -15, P1Y = 10 WHERE P1 = -25");
  db().Execute("UPDATE [Readings Data Table] SET P2X = -15, P2Y = -10 WHERE P2 = -5");
  ASSERT_EQ(sum(2), 0);
  const std::vector<Sum> s = sums();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(number(s[0].id, "GeometricFactor"), 0);
  EXPECT_EQ(number(s[0].id, "ApparentResistivity"), -9999);
  EXPECT_EQ(value(s[0].id, "Component").as_text(), " ");  // the store's empty component
  EXPECT_NE(number(s[0].id, "ApparentResistivityModel"), 55);
  EXPECT_NE(number(s[0].id, "EMC_nwind"), 7);
}

TEST_F(DipoleSummingTest, EngineSumsEachCountWithoutSummingSums) {
  four_adjacent();
  commands::node_commands_state().summing_dipole_counts = {2, 3};
  commands::recalculate_node_readings(tree, line, commands::recalc_action::DipoleSumming, "");
  EXPECT_EQ(sums("Summed Dipoles 2").size(), 3u);
  EXPECT_EQ(sums("Summed Dipoles 3").size(), 2u);
  EXPECT_EQ(commands::node_commands_state().sum_count, 5);
  // Rebuilt before each count: the last count excluded the sums of the first.
  EXPECT_EQ(commands::node_commands_state().excluded_file_ids.size(), 1u);
  EXPECT_TRUE(revised(line));
}

TEST_F(DipoleSummingTest, Command) {
  four_adjacent();
  view::ViewState& display = view::view_state();
  display.current_node = line;
  display.selected_rx_dipole_index = 2;
  menu_dipole_summing(services);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The base dipole size must be selected"});
  prompt_->clear();

  display.selected_rx_dipole_index = 1;
  for (const char* answer : {"2,x", "1", ""}) {
    prompt_->queue_input(answer);
    menu_dipole_summing(services);
  }
  EXPECT_TRUE(sums().empty());
  EXPECT_EQ(prompt_->texts().size(), 3u);  // the three questions, nothing more
  prompt_->clear();

  prompt_->queue_input("2");
  menu_dipole_summing(services);
  EXPECT_EQ(prompt_->texts().back(), "The number of dipole sums calculated: 3");
  EXPECT_EQ(sums().size(), 3u);
  EXPECT_EQ(shown.back(), (std::pair<std::string, int32_t>{"reload", line}));
}

TEST(SummingCounts, Parsing) {
  EXPECT_EQ(parse_summing_counts("2"), (std::vector<float>{2}));
  EXPECT_EQ(parse_summing_counts("2,3.5"), (std::vector<float>{2, 3.5f}));
  EXPECT_FALSE(parse_summing_counts("2,x"));
  EXPECT_FALSE(parse_summing_counts("1"));
  EXPECT_FALSE(parse_summing_counts("2,,3"));
  EXPECT_EQ(processing::summed_dipoles_file_name(2.4f), "Summed Dipoles 2");
}

}  // namespace
}  // namespace orvex::mainwin::testing
