// The repeats of the current cell: the repeat list, one repeat's details, the means of
// the used repeats and the decay-edit buttons.
#include "../support/node_display_test_support.h"

#include "display/repeats/repeat_details.h"

namespace orvex::display::testing {
namespace {

class RepeatDetailsTest : public NodeDisplayTest {
 protected:
  // One cell (plot point 150, level 2) holding the readings.
  void cell(std::vector<db::ReadingValues> readings, int32_t survey_type = 1) {
    const int32_t n = static_cast<int32_t>(readings.size());
    v().loaded_survey_type = survey_type;
    v().display_plot_points = {0, 150};
    v().display_levels = {0, 2};
    v().plot_point_count = v().level_count = 1;
    v().display_readings = {db::ReadingValues{}};
    v().display_readings.insert(v().display_readings.end(), readings.begin(), readings.end());
    v().display_reading_count = n;
    v().cell_reading_range.resize(1, 1, 2, 0);
    v().cell_reading_range(1, 1, 1) = 1;
    v().cell_reading_range(1, 1, 2) = n;
    v().current_plot_point = v().current_level = 1;
    v().selected_rx_lines = {"100N ", ""};
    v().selected_tx_lines = {" 50E", ""};
    int32_t status = 7;
    initialise_repeat_data_list(status);
    ASSERT_EQ(status, 0);
  }
  static db::ReadingValues repeat(double res, int32_t id = 1234) {
    db::ReadingValues r;
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.ReadingID = id;
    r.ApparentResistivity = res;
    r.GeometricFactor = -1e32;
    r.Mx = r.PrimaryVoltage = r.SD = r.ContactResistance = -9999;
    return r;
  }
  RepeatControls& box() { return c().repeat; }
};

TEST_F(RepeatDetailsTest, TheRepeatListFollowsTheCell) {
  cell({repeat(1, 11), repeat(2, 12), repeat(3, 13)});
  EXPECT_EQ(v().repeat_count, 3);
  EXPECT_EQ(v().repeat_list[3][1], 3);
  EXPECT_EQ(v().repeat_list[3][2], 13);

  struct Case {
    const char* what;
    int32_t point, first;
  } invalid[] = {{"no current point", 0, 1}, {"beyond the axis", 2, 1}, {"empty cell", 1, -1}};
  for (const Case& k : invalid) {
    SCOPED_TRACE(k.what);
    v().current_plot_point = k.point;
    v().cell_reading_range(1, 1, 1) = k.first;
    int32_t status = 0;
    initialise_repeat_data_list(status);
    EXPECT_EQ(status, -1);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RepeatDetailsTest, TheChosenRepeatIsClampedAndWrittenBack) {
  cell({repeat(1, 11), repeat(2, 12), repeat(3, 13)});
  struct Case {
    int32_t asked, shown;
  } cases[] = {{0, 1}, {-4, 1}, {2, 2}, {7, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.asked);
    int32_t chosen = k.asked;
    display_repeat_details(chosen);
    EXPECT_EQ(chosen, k.shown);
    EXPECT_EQ(v().current_repeat, k.shown);
    EXPECT_EQ(box().Label_reading_id, "Reading ID: " + std::to_string(10 + k.shown));
  }
  EXPECT_EQ(box().Label_graph, " Line : 100N Plot Point : 150.0 N : 2.0 Num repeats: 3");
  EXPECT_FALSE(s().display_updating);
}

TEST_F(RepeatDetailsTest, DetailsOfOneRepeat) {
  const int32_t file = add_file("line100.dat");
  struct Case {
    const char* what;
    std::function<void(db::ReadingValues&)> change;
    std::function<void()> check;
  } cases[] = {
      {"no date, unknown methods",
       [](db::ReadingValues& r) {
         r.ReadingDateTime = 0;
         r.DetrendMethod = 9;
         r.TelluricMethod = 9;
       },
       [this] {
         EXPECT_EQ(box().Text_repeat_date, "*");
         EXPECT_EQ(box().Text_repeat_time, "*");
         EXPECT_EQ(box().Text_repeat_detrend, "NA");
         EXPECT_EQ(box().Text_repeat_telluric, "");
         EXPECT_EQ(box().Text_repeat_AppRes, "105.20");
       }},
      {"dated, named methods, a geometric factor",
       [](db::ReadingValues& r) {
         r.ReadingDateTime = 46007.5 + 65.0 / 86400;  // 16 Dec 2025 12:01:05
         r.DetrendMethod = 2;
         r.TelluricMethod = -1;
         r.GeometricFactor = 0.0123;
       },
       [this] {
         EXPECT_EQ(box().Text_repeat_date, "16-Dec-2025");
         EXPECT_EQ(box().Text_repeat_time, "12:01:05");
         EXPECT_EQ(box().Text_repeat_detrend, "Middle and End of Off-time");
         EXPECT_EQ(box().Text_repeat_telluric, "NA");
         // The box shows K = 1 / G, the factor of rho = K |Vp / I|.
         EXPECT_EQ(box().Text_repeat_AppRes, "105.20 / 8.1301E+01");
       }},
      {"electrodes, values and the data file",
       [file](db::ReadingValues& r) {
         r.SurveyFileID = file;
         r.C1 = 0, r.C2 = 25, r.P1 = 75, r.P2 = 100.04;
         r.PrimaryVoltage = 0.12345;
         r.ResistivityResidual = -2.5, r.ResistivityMisfit = 1.25;
         r.DecayEdited = -1;
         r.TxLine = " 50E ";
       },
       [this] {
         EXPECT_EQ(box().Text_repeat_file, "line100.dat");
         // Positions as stored, not to a tenth of a metre.
         EXPECT_EQ(box().electrode_text[3][0], "100.04");
         EXPECT_EQ(box().electrode_text[1][0], "25.0");
         EXPECT_EQ(box().Text_repeat_Tx_dipole, "25.0");
         EXPECT_EQ(box().Text_repeat_Rx_dipole, "25.04");
         EXPECT_EQ(box().Text_repeat_Vp, "0.1235");
         EXPECT_EQ(box().Text_repeat_AppRes_zscore, "-2.50  /  1.25");
         EXPECT_EQ(box().Text_repeat_TxLine[0], "50E");
         EXPECT_TRUE(box().clear_edits_enabled);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db::ReadingValues r = repeat(105.2);
    k.change(r);
    cell({r});
    int32_t chosen = 1;
    display_repeat_details(chosen);
    k.check();
  }
}

// "Res / K" of a dipole-dipole reading, a = 25 m and n = 1: K = 2 pi a n (n+1) (n+2) =
// 942.48 m. The reading stores G = 1 / K, negative for C1 C2 P1 P2 in that order, and its
// resistivity rho = K |Vp / I| (Vp 10.61 mV, I 1 A give 10.00 ohm-m): the box shows rho
// and K, whatever the sign of G.
TEST_F(RepeatDetailsTest, ResistivityAndGeometricFactorK) {
  const double k_metres = 2 * 3.14159265358979 * 25 * 1 * 2 * 3;
  const double rho = k_metres * 10.61 / 1000;
  struct Case {
    const char* what;
    double stored_factor;
    const char* box;
  } cases[] = {
      {"G negative, as the layout gives it", -1 / k_metres, "10.00 / 9.4248E+02"},
      {"G positive", 1 / k_metres, "10.00 / 9.4248E+02"},
      {"no factor (an undefined geometry)", 0, "10.00"},
      {"a missing factor", -9999, "10.00"},
      {"none loaded", -1e32, "10.00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db::ReadingValues r = repeat(rho);
    r.GeometricFactor = k.stored_factor;
    cell({r});
    int32_t chosen = 1;
    display_repeat_details(chosen);
    EXPECT_EQ(box().Text_repeat_AppRes, k.box);
  }
}

TEST_F(RepeatDetailsTest, TemTitleAndMapColumns) {
  processing::processing_state().site_map.data.coordinate_mode = 1;
  db::ReadingValues r = repeat(1);
  r.MapC1X = 500000.25;
  cell({r, repeat(2), repeat(3)}, 4);
  int32_t chosen = 1;
  display_repeat_details(chosen);
  EXPECT_EQ(box().Label_graph, " Tx Line : 50E Rx Line : 100N Station : 150.0 Num repeats: 3");
  EXPECT_EQ(box().electrode_column_visible, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(box().electrode_text[0][1], "500000.25");
  processing::processing_state().site_map.data.coordinate_mode = 0;
  display_repeat_details(chosen);
  EXPECT_EQ(box().electrode_column_visible, (std::array<bool, 3>{true, false, false}));
}

TEST_F(RepeatDetailsTest, MeansOfTheUsedRepeats) {
  struct Case {
    const char* what;
    std::vector<db::ReadingValues> readings;
    int32_t survey_type;
    std::string res, vp;
  } cases[] = {
      {"a repeat without resistivity use",
       [] {
         auto a = repeat(100), b = repeat(110), c = repeat(500);
         c.UseRes = 0;
         a.PrimaryVoltage = 1, b.PrimaryVoltage = 2, c.PrimaryVoltage = 6;
         return std::vector{a, b, c};
       }(),
       1, "105.00", "3.0000"},
      {"a repeat switched off adds to no mean",
       [] {
         auto a = repeat(100), b = repeat(300);
         b.UseReading = 0;
         b.PrimaryVoltage = 5;
         return std::vector{a, b};
       }(),
       1, "100.00", "*"},
      {"every repeat without resistivity use",
       [] {
         auto a = repeat(100);
         a.UseRes = 0;
         return std::vector{a};
       }(),
       1, "*", "*"},
      {"TEM", std::vector{repeat(100)}, 4, "*", "*"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cell(k.readings, k.survey_type);
    display_repeat_averages();
    EXPECT_EQ(box().Text_AppRes, k.res);
    EXPECT_EQ(box().Text_SD, k.vp);
    EXPECT_EQ(box().Text_Mx, "*");
    EXPECT_FALSE(s().display_updating);
  }
  // A current point without a cell (another node's, none yet) leaves no old means.
  cell({repeat(100)}, 1);
  display_repeat_averages();
  ASSERT_EQ(box().Text_AppRes, "100.00");
  for (const auto& [point, level] : {std::pair{0, 1}, std::pair{1, 99}}) {
    v().current_plot_point = point;
    v().current_level = level;
    display_repeat_averages();
    EXPECT_EQ(box().Text_AppRes, "*") << point << " " << level;
    EXPECT_EQ(box().Text_SD, "*");
  }
}

TEST_F(RepeatDetailsTest, DecayEditButtonsFollowThePendingEdits) {
  NodeDisplayState& n = node_display_state();
  n.controls.decay_edit_buttons_visible.fill(true);
  n.pending_decay_edits = 0;
  show_decay_edit_buttons(1);
  for (size_t b = 0; b < 4; ++b) EXPECT_FALSE(n.controls.decay_edit_buttons_visible[b]);

  n.pending_decay_edits = 1;
  n.decay_edit_pending = {false, false, true};
  show_decay_edit_buttons(1);
  for (size_t b = 0; b < 4; ++b) EXPECT_TRUE(n.controls.decay_edit_buttons_visible[b]);
  EXPECT_FALSE(box().decay_save_enabled[0]);
  EXPECT_FALSE(box().decay_save_enabled[1]);
  show_decay_edit_buttons(2);
  EXPECT_TRUE(box().decay_save_enabled[0]);
}

}  // namespace
}  // namespace orvex::display::testing
