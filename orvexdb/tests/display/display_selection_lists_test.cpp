// The selection lists and display axes of a node, from its working copy.
#include "../support/node_display_test_support.h"

#include "display/selection/selection_lists.h"
#include "processing/window_sets/time_window_set.h"

#include "debuglog/debug_log_state.h"

#include <algorithm>
#include <cmath>

namespace orvex::display::testing {
namespace {

TEST(DisplayLevels, PseudodepthsRoundToDistinctTenths) {
  struct Case {
    std::vector<double> depths;
    std::vector<double> levels;
  } cases[] = {
      {{10.0, 10.04, 10.3}, {10.0, 10.3}},
      {{10.25, 10.35, 10.45}, {10.2, 10.4}},
      {{1.0, 1.1}, {1.0, 1.1}},
      {{10.0, 10.1}, {10.0, 10.1}},
      {{}, {}},
      // Pseudodepths no level can hold are left out, the others kept in order.
      {{1.0, 9.2e18, 1.5}, {1.0, 1.5}},
      {{-9.3e17, -9.2e17, 2.0}, {-9.2e17, 2.0}},
      {{std::nan(""), 3.0, HUGE_VAL, 3.04, -HUGE_VAL}, {3.0}},
      {{1e300}, {}},
  };
  for (const Case& k : cases) {
    std::vector<double> expected{0.0};
    expected.insert(expected.end(), k.levels.begin(), k.levels.end());
    EXPECT_EQ(distinct_levels(k.depths), expected) << ::testing::PrintToString(k.depths);
  }
}

class SelectionListsTest : public NodeDisplayTest {
 protected:
  int32_t add_window_set(const std::string& name, std::vector<float> centres) {
    const int32_t n = static_cast<int32_t>(centres.size());
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, NumWindows, MxStart, MxEnd, Windows, Widths) "
        "VALUES (?, ?, 0, 0, ?, ?)",
        {Value(name), Value(n), Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(std::vector<float>(centres.size(), 1.0f)))});
    auto rs = db().OpenRecordset("SELECT MAX(ID) AS M FROM [Output Time Windows]");
    return rs.Fields("M").value().as_long();
  }
};

// The dipole list shows each length as it is stored: a line of 0.25 m electrodes lists
// 0.75, not 0.8, and a length of whole tenths keeps its one decimal.
TEST_F(SelectionListsTest, TheDipoleListShowsStoredLengths) {
  const int32_t owner = lines_[0];
  for (double dipole : {0.25, 0.75, 0.125, 12.5, 50.0})
    display_reading(owner, {{"RxDipole", Value(dipole)}, {"SurveyType", Value(2)}});
  show(3);
  EXPECT_EQ(texts(c().Combo_Rx_dipole),
            (std::vector<std::string>{"All Dipoles", "0.125", "0.25", "0.75", "12.5", "50.0"}));
  EXPECT_EQ(node_display_state().rx_dipole_values,
            (std::vector<double>{0, 0.125, 0.25, 0.75, 12.5, 50.0}));
}

TEST_F(SelectionListsTest, ListsAndAxesOfALineNode) {
  const int32_t set = add_window_set("IP 10", {1, 2});
  const int32_t file = add_file("line.dat");
  const int32_t owner = lines_[0];
  display_reading(owner, {{"PlotPoint", Value(10.004)},
                          {"PseudoDepth", Value(10.25)},
                          {"TxFreq", Value()},
                          {"RxDipole", Value(10.01)},
                          {"SurveyType", Value(3)},
                          {"TimeWindows", Value(set)},
                          {"SurveyFileID", Value(file)},
                          {"Component", Value("Ex")}});
  display_reading(owner, {{"PlotPoint", Value(10.006)},
                          {"PseudoDepth", Value(10.35)},
                          {"TxFreq", Value(4.0)},
                          {"RxDipole", Value(10.04)},
                          {"SurveyType", Value(2)},
                          {"TimeWindows", Value(99)},
                          {"SurveyFileID", Value(file)},
                          {"NumSamples", Value(2)},
                          {"ReadingData", Value(kestrine::dao::Bytes(48, 0))}});
  display_reading(owner, {{"PlotPoint", Value(10.006)},
                          {"PseudoDepth", Value(10.45)},
                          {"RxDipole", Value(-5.0)},
                          {"SurveyType", Value(2)},
                          {"DataType", Value(2)}});
  show(3);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(v().display_plot_points, (std::vector<double>{0, 10.0, 10.01}));
  EXPECT_EQ(v().plot_point_count, 2);
  EXPECT_EQ(v().display_levels, (std::vector<double>{0, 10.2, 10.4}));
  EXPECT_EQ(v().level_count, 2);
  EXPECT_EQ(texts(c().Combo_data_type), (std::vector<std::string>{"Time Domain", "CR"}));
  EXPECT_EQ(texts(c().Combo_frequency), (std::vector<std::string>{"All", "4"}));
  EXPECT_EQ(texts(c().Combo_array), (std::vector<std::string>{"Pole-Dipole", "Gradient Array"}));
  EXPECT_EQ(c().Combo_array.index(), 0);
  EXPECT_EQ(v().display_survey_type, 2);
  EXPECT_EQ(texts(c().Combo_Rx_line[0]), (std::vector<std::string>{"100N"}));
  EXPECT_EQ(texts(c().Combo_Rx_line[1]), (std::vector<std::string>{"All"}));
  EXPECT_EQ(texts(c().Combo_Tx_line[1]), (std::vector<std::string>{"All"}));
  EXPECT_EQ(texts(c().Combo_Rx_dipole),
            (std::vector<std::string>{"All Dipoles", "10.01", "10.04"}));
  EXPECT_EQ(node_display_state().rx_dipole_values, (std::vector<double>{0, 10.01, 10.04}));
  // The exact lengths travel as item data, so each entry selects its own readings.
  EXPECT_EQ(c().Combo_Rx_dipole.entry(1).data, static_cast<double>(10.01f));
  EXPECT_EQ(c().Combo_Rx_dipole.entry(2).data, static_cast<double>(10.04f));
  EXPECT_EQ(texts(c().Combo_component), (std::vector<std::string>{"All Components", "Ex"}));
  ASSERT_EQ(c().Combo_time_windows.count(), 2) << "the missing set 99 adds nothing";
  EXPECT_EQ(c().Combo_time_windows.entry(0).text, "All Time Windows");
  EXPECT_EQ(c().Combo_time_windows.entry(0).data, 0);
  EXPECT_EQ(c().Combo_time_windows.entry(1).text, std::to_string(set) + ": IP 10");
  EXPECT_EQ(c().Combo_time_windows.entry(1).data, set);
  EXPECT_EQ(texts(c().Combo_file_list), (std::vector<std::string>{"All Files", "line.dat"}));
  EXPECT_EQ(c().Combo_file_list.entry(1).data, file);
  EXPECT_EQ(v().max_window_count, 2);
  EXPECT_EQ(texts(c().Combo_reading_sense), (std::vector<std::string>{"All", " Overlap"}));
  for (const ListControl* list :
       {&c().Combo_data_type, &c().Combo_frequency, &c().Combo_array, &c().Combo_reading_sense,
        &c().Combo_Rx_line[0], &c().Combo_Rx_line[1], &c().Combo_Tx_line[0], &c().Combo_Tx_line[1],
        &c().Combo_Rx_dipole, &c().Combo_component, &c().Combo_file_list, &c().Combo_time_windows})
    EXPECT_EQ(list->index(), 0);
  EXPECT_FALSE(s().display_updating);
}

TEST_F(SelectionListsTest, ASingleFrequencyHasNoAllEntryAndCodeTwelveIsDipoleDipole) {
  display_reading(lines_[0], {{"TxFreq", Value(4.0)}, {"SurveyType", Value(12)}});
  show(3);
  EXPECT_EQ(texts(c().Combo_frequency), (std::vector<std::string>{"4"}));
  EXPECT_EQ(texts(c().Combo_array), (std::vector<std::string>{"Dipole-Dipole"}));
}

TEST_F(SelectionListsTest, AListPassHeldOverTwoShowsReadsEachNodesCopy) {
  display_reading(lines_[0], {{"RxLine", Value("100N")}, {"TxLine", Value("100N")}});
  display_reading(lines_[1], {{"RxLine", Value("200N")}, {"TxLine", Value("200N")}});
  const auto has = [this](const ListControl& list, const std::string& text) {
    const std::vector<std::string> t = texts(list);
    return std::find(t.begin(), t.end(), text) != t.end();
  };
  const ListValuesPass held;
  show(3);
  EXPECT_TRUE(has(c().Combo_Rx_line[0], "100N"));
  // The second node's copy replaces the first: its lists are not the first copy's.
  show(4);
  EXPECT_TRUE(has(c().Combo_Rx_line[0], "200N"));
  EXPECT_FALSE(has(c().Combo_Rx_line[0], "100N"));
  EXPECT_TRUE(has(c().Combo_Tx_line[0], "200N"));
}

TEST_F(SelectionListsTest, AnEmptyWorkingCopyLeavesEveryListEmpty) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_level = 1;
  log.debug_log_path = path("debug.log");
  v().display_data_type = 2;
  show(3);
  log.debug_level = 0;
  EXPECT_EQ(c().Combo_array.count(), 0);
  EXPECT_EQ(c().Combo_Rx_line[0].count(), 0);
  EXPECT_EQ(v().display_data_type, 1);
  EXPECT_EQ(v().display_survey_type, -1);
  EXPECT_EQ(status_, -1);
  EXPECT_EQ(v().plot_point_count, 0);
  EXPECT_EQ(v().level_count, 0);
  const std::string text = read_file("debug.log");
  EXPECT_NE(text.find("start load_form_arrays_from_currently_selected_node"), std::string::npos);
  EXPECT_EQ(text.find("exit load_form_arrays_from_currently_selected_node"), std::string::npos);
  EXPECT_EQ(log.trace_depth, 0);
  EXPECT_FALSE(s().display_updating);
}

}  // namespace
}  // namespace orvex::display::testing
