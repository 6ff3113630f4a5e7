// The older UBC 3-D writer over a survey database: its criteria texts, the per-reading
// rules, merging, values and errors, messages, the error write-back, its file set beside
// the current driver's, and the program's own readings recordset.
#include "dcip3d_export_test_support.h"
#include "end_message_test_support.h"

#include "../support/node_tree_double.h"
#include "press_options_test_support.h"

#include "db/db_helpers.h"
#include "db/readings/geometric_factor.h"
#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"
#include "export/selection/selection_condition.h"
#include "export/ubc3d/dcip3d/dcip3d_export.h"
#include "export/ubc3d/dcip3d/dcip3d_old_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using OldDcip3dColumns = testing::ReadingColumns;

const char* const kOldDcip3dNoData = "There is no data satisfying your selection criteria";
const char* const kOldDcip3dNoValid = "There is no valid data satisfying your selection criteria";
const char* const kOldDcip3dExportError = "An error occurred while exporting the data: ";

// ---- Criteria texts ------------------------------------------------------------------

struct OldDcip3dQueryCase {
  const char* name;
  std::function<void(SelectionChoices&, OutputOptions&)> change;
  std::string condition;
  std::vector<std::string> values;
  std::string size_nodes, main_clip, main_nodes;
};

TEST(OldDcip3dQueries, CriteriaFollowTheOptions) {
  using Tree = processing::testing::FakeTree;
  static const Tree some({{12, 0, true}, {13, 1, true}, {16, 1, false}});
  static const Tree none({{12, 0, false}, {13, 1, false}});
  static const Tree every({{12, 0, true}, {13, 1, true}});
  const std::string base = " WHERE DataType = 1";
  const auto clip = [](SelectionChoices& c, OutputOptions& o) {
    o.clip_to_limits = -1;
    c.clip_min_x = 100, c.clip_max_x = 200, c.clip_min_y = -20, c.clip_max_y = 20;
  };
  const OldDcip3dQueryCase cases[] = {
      {"nothing chosen", {}, base, {}, "", "", " "},
      {"every condition",
       [](SelectionChoices& c, OutputOptions& o) {
         c.condition.survey_type_count = 3;
         c.condition.current_survey_type = 2;
         c.condition.used_window_set_count = 2;
         o.time_window_set_id = 3;
         o.component = "Ex";
         c.condition.data_sense_chosen = true;
         c.condition.data_sense_data = 1;
         c.condition.data_sense_count = 3;
         o.min_n_level = 1;
         o.max_pseudodepth = 50.5f;
         o.rx_dipole = 25;
         c.condition.dipole_values = {25, 37.5f, 50};
         c.condition.dipole_selected = {true, false, true};
         c.condition.selected_dipole_count = 2;
       },
       " WHERE DataType = 1 AND SurveyType = 2 AND TimeWindows = 3 AND Component = ? AND "
       "ReadingSense > 0 AND NLevel >=  1 AND PseudoDepth <=  50.5 AND (RxDipole =  25 OR "
       "RxDipole =  50)",
       {"Ex"},
       "",
       "",
       " "},
      {"the All sense",
       [](SelectionChoices& c, OutputOptions&) {
         c.condition.current_survey_type = 1;
         c.condition.data_sense_chosen = true;
         c.condition.data_sense_data = -999;
         c.condition.data_sense_count = 3;
       },
       base,
       {},
       "",
       "",
       " "},
      {"a two-entry sense list",
       [](SelectionChoices& c, OutputOptions&) {
         c.condition.current_survey_type = 1;
         c.condition.data_sense_chosen = true;
         c.condition.data_sense_data = 1;
         c.condition.data_sense_count = 2;
       },
       base,
       {},
       "",
       "",
       " "},
      {"blank and zero bounds",
       [](SelectionChoices&, OutputOptions& o) {
         o.min_n_level = 0, o.max_n_level = -99999, o.min_pseudodepth = 0;
       },
       base,
       {},
       "",
       "",
       " "},
      {"all IP data beside TEM",
       [](SelectionChoices& c, OutputOptions&) {
         c.condition.survey_type_count = 2;
         c.condition.has_tem_data = -1;
       },
       base + " AND SurveyType <> 4",
       {},
       "",
       "",
       " "},
      {"one dipole",
       [](SelectionChoices&, OutputOptions& o) { o.rx_dipole = 25; },
       base + " AND RxDipole =  25",
       {},
       "",
       "",
       " "},
      {"clip limits",
       clip,
       base,
       {},
       "",
       " AND Abs(PlotPointX - 150.0) < 50.0 And Abs(PlotPointY - 0.0) < 20.0",
       " "},
      {"clip limits on map plot points",
       [&](SelectionChoices& c, OutputOptions& o) {
         clip(c, o);
         o.coordinate_mode = 1;
       },
       base,
       {},
       "",
       " AND Abs(MapPlotPointX - 150.0) < 50.0 And Abs(MapPlotPointY - 0.0) < 20.0",
       " "},
      {"clip limits with an active transform",
       [&](SelectionChoices& c, OutputOptions& o) {
         clip(c, o);
         c.use_output_transform = -1;
       },
       base,
       {},
       "",
       "",
       " "},
      {"some nodes",
       [](SelectionChoices& c, OutputOptions&) { c.tree = &some; },
       base,
       {},
       " AND Owner IN(12,13)",
       "",
       " AND Owner  IN(12,13)"},
      {"no node checked",
       [](SelectionChoices& c, OutputOptions&) { c.tree = &none; },
       base,
       {},
       "",
       "",
       " "},
      {"every node checked",
       [](SelectionChoices& c, OutputOptions&) { c.tree = &every; },
       base,
       {},
       "",
       "",
       " "},
  };
  for (const OldDcip3dQueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_output_window_state();
    reset_press_options_test();
    SelectionChoices choices;
    if (c.change) c.change(choices, test_options());
    const SelectionQueries q = old_dcip3d_queries(choices, test_options());
    EXPECT_EQ(q.condition, c.condition);
    std::vector<std::string> values;
    for (const Value& v : q.values) values.push_back(v.as_text());
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(q.size_nodes, c.size_nodes);
    EXPECT_EQ(q.main_clip, c.main_clip);
    EXPECT_EQ(q.main_nodes, c.main_nodes);
  }
  reset_output_window_state();
  reset_press_options_test();
  EXPECT_EQ(selection_order(false),
            " ORDER BY SurveyType,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth");
  EXPECT_EQ(selection_order(true),
            " ORDER BY SurveyType,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth");
}

// ---- The writer over a database --------------------------------------------------------

class OldDcip3dWriterTest : public testing::Dcip3dExportFixture {
 public:
  // A used dipole-dipole reading of the root node: electrodes at 0, 10, 20 and 30 along
  // line 100N, plot point 15, voltage 100, current 1000, resistivity 100.
  int32_t row(const OldDcip3dColumns& changes = {}) {
    return testing::insert_reading_row(db(), changes);
  }
  OldDcip3dColumns with_ip(float mx, OldDcip3dColumns columns = {}) {
    return testing::with_decay(mx, std::move(columns));
  }
  // The older writer's selection alone, with the window's choices as the writer takes
  // them; the records it filled (0 when it ended with a message).
  int32_t select() {
    prompt_->clear();
    OutputRequest request;
    request.options = test_options();
    request.choices = output_window_choices(window);
    request.selection = press_choices(window);
    result = SelectionResult{};
    selection = OutputSelectionState{};
    selected = select_old_dcip3d_readings(selection, dcip3d_selection_choices(request),
                                          test_options(), result);
    return selected ? selection.output_reading_count : 0;
  }
  const OutputReadingRecord& record(int32_t k) { return output_record(selection, k); }
  double stored(int32_t id, const char* column) {
    auto rs = db().OpenRecordset(
        std::string("SELECT ") + column + " FROM [Readings Data Table] WHERE ReadingID = ?",
        {Value(id)});
    return rs.Fields(0).value().is_null() ? -1 : rs.Fields(0).value().as_double();
  }
  void clip_window(double min_x, double max_x, double min_y, double max_y, bool receivers) {
    OutputWindowState& s = output_window_state();
    test_options().clip_to_limits = -1;
    test_options().clip_rx_electrodes = receivers ? -1 : 0;
    s.clip_min_x = min_x, s.clip_max_x = max_x, s.clip_min_y = min_y, s.clip_max_y = max_y;
  }
  std::map<std::string, std::string> written_files() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : written()) files[name] = read_file("out/" + name);
    return files;
  }
  void empty_output_folder() {
    for (const auto& e : std::filesystem::directory_iterator(path("out")))
      std::filesystem::remove(e.path());
  }

  OutputSelectionState selection;
  SelectionResult result;
  bool selected = false;
};

// ---- Rules ---------------------------------------------------------------------------

struct OldDcip3dRuleCase {
  const char* name;
  std::function<void(OldDcip3dWriterTest&)> setup;
  OldDcip3dColumns columns;
  int32_t records;
  std::string_view reason = {};  // the end message's, for a reading left out
};

TEST_F(OldDcip3dWriterTest, RulesLeaveOrKeepReadings) {
  const OldDcip3dRuleCase cases[] = {
      {"a usable reading", {}, {}, 1},
      {"no current", {}, {{"TransmitterCurrent", Value(0.0)}}, 0, kLeftWithoutCurrent},
      {"no voltage nor resistivity",
       {},
       {{"PrimaryVoltage", Value(-9999.0)}, {"ApparentResistivity", Value(-9999.0)}},
       0,
       kLeftWithoutValue},
      {"electrodes at depth 0", {}, {{"P2Depth", Value(0.0)}}, 1},
      {"an electrode at 0.01 without sub-surface depths",
       {},
       {{"P2Depth", Value(0.01)}},
       0,
       kLeftBelowSurface},
      {"a geometric term below 1e-12",
       {},
       {{"C1X", Value(0.0)},
        {"C2X", Value(30.0)},
        {"P1X", Value(15.0)},
        {"P1Y", Value(-10.0)},
        {"P2X", Value(15.0)},
        {"P2Y", Value(10.0)}},
       0,
       kLeftWithoutGeometricTerm},
      {"downhole pole-pole without voltage",
       {},
       {{"SurveyType", Value(7)}, {"PrimaryVoltage", Value(0.0)}},
       0,
       kLeftVoltageNotPositive},
      {"unused by its flags",
       {},
       {{"UseRes", Value(false)}, {"UseIP", Value(false)}},
       0,
       kLeftNotInUse},
      // The query's plot-point test is strict, the electrode test inclusive.
      {"plot point on the clip boundary",
       [](OldDcip3dWriterTest& t) { t.clip_window(15, 45, -1, 1, false); },
       {},
       0,
       kLeftOutsideClip},
      {"electrodes on the clip boundary",
       [](OldDcip3dWriterTest& t) { t.clip_window(0, 30, -1, 1, true); },
       {},
       1},
      {"a transmitter electrode outside the clip",
       [](OldDcip3dWriterTest& t) { t.clip_window(5, 35, -1, 1, true); },
       {},
       0,
       kLeftOutsideClip},
      {"electrodes outside the clip without the receiver clip",
       [](OldDcip3dWriterTest& t) { t.clip_window(5, 35, -1, 1, false); },
       {},
       1},
      {"an active transform drops the plot-point test",
       [](OldDcip3dWriterTest& t) {
         t.clip_window(15, 45, -1, 1, false);
         t.window.use_output_transform = -1;
       },
       {},
       1},
  };
  for (const OldDcip3dRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reset_output_window_state();
    reset_press_options_test();
    window.use_output_transform = 0;
    row(c.columns);
    if (c.setup) c.setup(*this);
    EXPECT_EQ(select(), c.records) << ::testing::PrintToString(prompt_->texts());
    if (c.records == 0) {
      // The one reading chosen is counted under the reason that left it out.
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_TRUE(prompt_->texts()[0].starts_with(
          std::string(kOldDcip3dNoData) + chosen_readings_text(1, 0, 0) + "\n\nLeft out of the "))
          << prompt_->texts()[0];
      EXPECT_TRUE(prompt_->texts()[0].ends_with(":\n1 reading " + std::string(c.reason)))
          << prompt_->texts()[0];
    }
  }
}

TEST_F(OldDcip3dWriterTest, ComponentIsBoundAndComparedWithoutLetterCase) {
  const int32_t ex = row({{"Component", Value("Ex")}});
  row({{"Component", Value("Ey")}, {"C1X", Value(1.0)}});
  const int32_t named = row({{"Component", Value("Component")}, {"C1X", Value(2.0)}});
  const int32_t quoted = row({{"Component", Value("A\"B' OR 1=1")}, {"C1X", Value(3.0)}});
  struct Case {
    const char* component;
    int32_t id;
  };
  // A component that names the column itself, or holds quotes, selects only its own
  // readings.
  for (const Case& c : {Case{"eX", ex}, Case{"Component", named}, Case{"A\"B' OR 1=1", quoted}}) {
    SCOPED_TRACE(c.component);
    test_options().component = c.component;
    ASSERT_EQ(select(), 1);
    EXPECT_EQ(record(1).ResReadingIDs, std::to_string(c.id));
  }
}

TEST_F(OldDcip3dWriterTest, RemoteElectrodesSwapsAndLabelsTravelWithTheirElectrodes) {
  // Pole-dipole with a remote C2: C2 takes C1's place, its labels stay as read.
  const int32_t pole = row({{"SurveyType", Value(2)},
                            {"C1", Value(5.0)},
                            {"C2", Value(-99999.0)},
                            {"C1X", Value(5.0)},
                            {"C1Depth", Value(-2.0)},
                            {"Tx2Line", Value("T2")},
                            {"Tx2LineNumber", Value(7.0)}});
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).C2, 5);
  EXPECT_EQ(record(1).C2X, 5);
  EXPECT_EQ(record(1).C2Depth, -2);
  EXPECT_EQ(record(1).Tx2Line, "T2");
  EXPECT_EQ(record(1).Tx2LineNumber, 7);
  // Both stations remote: unchanged, unless fixed electrodes are ignored.
  db().Execute("UPDATE [Readings Data Table] SET C1 = -99999 WHERE ReadingID = ?", {Value(pole)});
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).C2X, 10);
  window.controls.command.ignore_fixed_electrode = 1;
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).C2X, 5);
  EXPECT_EQ(record(1).Tx2Line, "100N");
  EXPECT_EQ(record(1).Tx2LineNumber, 100);

  // Tx/Rx swap of a dipole-dipole reading.
  db().Execute("DELETE FROM [Readings Data Table]");
  window.controls.command.ignore_fixed_electrode = 0;
  test_options().errors.ubc_swap_electrodes = -1;
  row({{"RxLine", Value("200N")}});
  ASSERT_EQ(select(), 1);
  EXPECT_EQ((std::vector<double>{record(1).C1X, record(1).C2X, record(1).P1X, record(1).P2X}),
            (std::vector<double>{20, 30, 0, 10}));
  EXPECT_EQ(record(1).TxLine, "200N");
  EXPECT_EQ(record(1).RxLine, "100N");

  // Pole-pole with fixed electrodes ignored and swapped: each second label is its first.
  db().Execute("DELETE FROM [Readings Data Table]");
  window.controls.command.ignore_fixed_electrode = 1;
  row({{"SurveyType", Value(5)},
       {"TxLine", Value("T1")},
       {"Tx2Line", Value("T2")},
       {"RxLine", Value("R1")},
       {"Rx2Line", Value("R2")},
       {"C2X", Value(500.0)},
       {"P2X", Value(900.0)}});
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).TxLine, "R1");
  EXPECT_EQ(record(1).Tx2Line, "R1");
  EXPECT_EQ(record(1).RxLine, "T1");
  EXPECT_EQ(record(1).Rx2Line, "T1");

  // A downhole pole-pole reading that the swap left with the shallower depth at C1: the
  // reciprocal exchange puts electrodes and labels back in the order of the row.
  db().Execute("DELETE FROM [Readings Data Table]");
  window.controls.command.ignore_fixed_electrode = 0;
  test_options().combine_reciprocals = 1;
  row({{"SurveyType", Value(7)},
       {"TxLine", Value("DH1")},
       {"RxLine", Value("DH2")},
       {"C1Depth", Value(-5.0)},
       {"P1Depth", Value(-10.0)}});
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).C1X, 0);
  EXPECT_EQ(record(1).C1Depth, -5);
  EXPECT_EQ(record(1).P1Depth, -10);
  EXPECT_EQ(record(1).TxLine, "DH1");
  EXPECT_EQ(record(1).RxLine, "DH2");
}

TEST_F(OldDcip3dWriterTest, DownholeElectrodeWithoutItsStationLeavesTheReadingOut) {
  dbmaint::create_drillhole_collars_table();
  dbmaint::create_drillhole_electrodes_table();
  db().Execute(
      "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y) VALUES ('DH3', 3, 500, 600)");
  for (const auto& [station, depth] : {std::pair{12.0, 12.4}, {20.0, 30.0}})
    db().Execute(
        "INSERT INTO [Drillhole Electrodes] (HoleID, HoleNumber, Station, Depth, X, Y) "
        "VALUES ('DH3', 3, ?, ?, 501, 602)",
        {Value(station), Value(depth)});
  db::open_table_recordset(survey(), survey().drillhole_collars,
                           "SELECT * FROM [Drillhole Collars]");
  dbmaint::location_state().crosshole_inversion_option = 1;
  test_options().crosshole_inversion = 1;
  test_options().use_downhole_depths = 1;
  const auto hole_row = [this](double station) {
    return row({{"SurveyType", Value(7)},
                {"TxLine", Value("DH3")},
                {"Tx2Line", Value("DH3")},
                {"TxLineNumber", Value(3.0)},
                {"Tx2LineNumber", Value(3.0)},
                {"C1", Value(station)},
                {"C2", Value(20.0)},
                {"C1Depth", Value(99.0)}});
  };
  hole_row(12);
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).C1X, 501);
  EXPECT_NEAR(record(1).C1Depth, 12.4, 1e-9);
  EXPECT_EQ(result.zmax, 0) << "with drillholes the Z extent starts at 0";
  // Station 15 has no electrode row: its position would be the previous reading's.
  db().Execute("DELETE FROM [Readings Data Table]");
  hole_row(15);
  EXPECT_EQ(select(), 0);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{std::string(kOldDcip3dNoData) + chosen_readings_text(1, 0, 0) +
                                     "\n\nLeft out of the file:\n1 reading " +
                                     std::string(kLeftWithoutHolePosition)});
}

// ---- Merging (with the current selection's: export_reading_selection_test.cpp) --------

TEST_F(OldDcip3dWriterTest, WithClippingTheExtentsStartAtTheClipWindow) {
  row();
  clip_window(-100, 100, -50, 50, true);
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(result.xmin, -100);
  EXPECT_EQ(result.xmax, 100);
  EXPECT_EQ(result.ymin, -50);
  EXPECT_EQ(result.ymax, 50);
  reset_output_window_state();
  reset_press_options_test();
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(result.xmin, 0);
  EXPECT_EQ(result.xmax, 30);
}

// ---- Values and errors ---------------------------------------------------------------

struct OldDcip3dValueCase {
  const char* name;
  std::function<void(OldDcip3dWriterTest&)> setup;
  std::vector<OldDcip3dColumns> rows;
  std::function<void(const OutputReadingRecord&)> check;
};

TEST_F(OldDcip3dWriterTest, MeansErrorsAndIpValuesOfARecord) {
  OutputErrorTerms& p = test_options().errors;
  const auto downhole = [](double c1_depth, double p1_depth, double vp, double current) {
    return OldDcip3dColumns{{"SurveyType", Value(7)},      {"C2X", Value(0.0)},
                            {"P1X", Value(0.0)},           {"P2X", Value(0.0)},
                            {"C1Depth", Value(c1_depth)},  {"C2Depth", Value(c1_depth)},
                            {"P1Depth", Value(p1_depth)},  {"P2Depth", Value(p1_depth)},
                            {"PrimaryVoltage", Value(vp)}, {"TransmitterCurrent", Value(current)}};
  };
  const auto reciprocals = [](OldDcip3dWriterTest&) {
    test_options().combine_reciprocals = 1;
    test_options().use_downhole_depths = 1;
  };
  const OldDcip3dValueCase cases[] = {
      {"stored resistivity errors and one empty",
       {},
       {{{"ApparentResistivityError", Value(2.0)}}, {}, {{"ApparentResistivityError", Value(4.0)}}},
       [](const OutputReadingRecord& r) {
         EXPECT_EQ(r.ResCount, 3);
         EXPECT_EQ(r.ResErrorCount, 2);
         EXPECT_DOUBLE_EQ(r.ResError, 3);
         EXPECT_EQ(r.ResErrorAssigned, 0);
       }},
      {"resistivity errors ignored: 5 % of the mean and a floor of 1",
       [&](OldDcip3dWriterTest&) {
         test_options().errors.ignore_database_errors = -1;
         p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
       },
       {{{"ApparentResistivity", Value(150.0)}, {"ApparentResistivityError", Value(2.0)}},
        {{"ApparentResistivity", Value(200.0)}},
        {{"ApparentResistivity", Value(250.0)}, {"ApparentResistivityError", Value(4.0)}}},
       [](const OutputReadingRecord& r) {
         EXPECT_DOUBLE_EQ(r.Resistivity, 200);
         EXPECT_DOUBLE_EQ(r.ResError, 11);
         EXPECT_EQ(r.ResErrorCount, 1);
         EXPECT_EQ(r.ResErrorAssigned, -1);
       }},
      {"the voltage rule: 100 mV over 2 A",
       [&](OldDcip3dWriterTest&) {
         p.res_error_method = 0, p.vp_error_percent = 5, p.vp_error_floor = 0.1f;
       },
       {{{"PrimaryVoltage", Value(100.0)}, {"TransmitterCurrent", Value(2.0)}}},
       [](const OutputReadingRecord& r) {
         EXPECT_NEAR(r.ResError, 2550, 1e-3);
         EXPECT_EQ(r.ResErrorCount, 0);
       }},
      {"stored IP errors: their mean, the floor not added again",
       [&](OldDcip3dWriterTest&) { p.mx_error_floor = 0.1f; },
       {with_ip(10, {{"MxError", Value(0.4)}}), with_ip(10, {{"MxError", Value(0.6)}})},
       [](const OutputReadingRecord& r) {
         EXPECT_DOUBLE_EQ(r.Mx, 10);
         EXPECT_NEAR(r.MxError, 0.5, 1e-6);
         EXPECT_EQ(r.MxErrorAssigned, 0);
       }},
      {"reciprocals: the smaller ratio second",
       reciprocals,
       {downhole(-10, -5, 10, 2), downhole(-5, -10, 12, 3)},
       [](const OutputReadingRecord& r) {
         EXPECT_EQ(r.VpCount, 1);
         EXPECT_EQ(r.Vp, 12);
         EXPECT_EQ(r.Current, 3);
         EXPECT_EQ(r.ResCount, 2);
       }},
      {"reciprocals: the smaller ratio first",
       reciprocals,
       {downhole(-10, -5, 12, 3), downhole(-5, -10, 10, 2)},
       [](const OutputReadingRecord& r) {
         EXPECT_EQ(r.VpCount, 1);
         EXPECT_EQ(r.Vp, 12);
         EXPECT_EQ(r.Current, 3);
       }},
      {"positive Mx judged on the averaged record",
       [](OldDcip3dWriterTest&) { test_options().positive_mx_only = 1; },
       {with_ip(6), with_ip(-8)},
       [](const OutputReadingRecord& r) {
         EXPECT_EQ(r.IPCount, 2);
         EXPECT_EQ(r.UseIP, 0);
         EXPECT_EQ(r.UseRes, -1);
         EXPECT_EQ(r.UseReading, -1);
       }},
      {"secondary voltage: Mx 10 of 200 mV over 2 A",
       [](OldDcip3dWriterTest&) { test_options().output_secondary = 1; },
       {with_ip(10, {{"PrimaryVoltage", Value(200.0)}, {"TransmitterCurrent", Value(2.0)}})},
       [](const OutputReadingRecord& r) {
         EXPECT_NEAR(r.Mx, 1, 1e-6);
         EXPECT_EQ(r.UseIP, -1);
       }},
      {"secondary voltage takes the sign of the geometric term",
       [](OldDcip3dWriterTest&) { test_options().output_secondary = 1; },
       {with_ip(10, {{"PrimaryVoltage", Value(200.0)},
                     {"TransmitterCurrent", Value(2.0)},
                     {"P1X", Value(30.0)},
                     {"P2X", Value(20.0)}})},
       [](const OutputReadingRecord& r) {
         ASSERT_LT(db::calculate_geometric_factor(r.P1X, r.P1Y, r.P1Depth, r.P2X, r.P2Y, r.P2Depth,
                                                  r.C1X, r.C1Y, r.C1Depth, r.C2X, r.C2Y, r.C2Depth),
                   0);
         EXPECT_NEAR(r.Mx, -1, 1e-6);
       }},
      // No window between the Mx times: the decay engine's -9999 is no value, also when it
      // would be converted.
      {"no Mx window with secondary voltages",
       [](OldDcip3dWriterTest&) {
         test_options().output_secondary = 1;
         processing::current_window_set().MxStart = 100;
         processing::current_window_set().MxEnd = 200;
       },
       {with_ip(10)},
       [](const OutputReadingRecord& r) {
         EXPECT_EQ(r.IPCount, 0);
         EXPECT_EQ(r.UseIP, 0);
         EXPECT_EQ(r.UseRes, -1);
       }},
  };
  for (const OldDcip3dValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    processing::current_window_set().MxStart = 15;
    processing::current_window_set().MxEnd = 25;
    test_options().output_average = 1;
    if (c.setup) c.setup(*this);
    for (const OldDcip3dColumns& r : c.rows) row(r);
    ASSERT_EQ(select(), 1) << ::testing::PrintToString(prompt_->texts());
    c.check(record(1));
  }
}

TEST_F(OldDcip3dWriterTest, DownholeDataTypeIsRoundedAndNullIsMarked) {
  row({{"DownholeDataType", Value(2.6)}});
  row({{"C1X", Value(5.0)}});
  ASSERT_EQ(select(), 2);
  EXPECT_EQ(record(1).DownholeDataType, 3);
  EXPECT_EQ(record(2).DownholeDataType, -99999);
  EXPECT_EQ(record(1).DataType, 1);
}

TEST_F(OldDcip3dWriterTest, PositiveMxWithoutAveragingDropsTheNegativeValueOnly) {
  test_options().positive_mx_only = 1;
  row(with_ip(-3));
  ASSERT_EQ(select(), 1);
  EXPECT_EQ(record(1).IPCount, 0);
  EXPECT_EQ(record(1).ResCount, 1);
  EXPECT_EQ(result.numip, 0);
  EXPECT_EQ(result.numres, 1);
}

// ---- Messages and failures -----------------------------------------------------------

TEST_F(OldDcip3dWriterTest, EmptyOrInvalidSelectionsWriteNothing) {
  struct Case {
    const char* name;
    std::vector<OldDcip3dColumns> rows;
    std::string message;
  };
  const Case cases[] = {
      {"no reading at all", {}, kOldDcip3dNoData},
      {"no reading passes the rules",
       {{{"TransmitterCurrent", Value(0.0)}}},
       std::string(kOldDcip3dNoData) + chosen_readings_text(1, 0, 0) +
           "\n\nLeft out of the file:\n1 reading with a current of 0 or less"},
      {"no voltage", {{{"PrimaryVoltage", Value()}}}, kOldDcip3dNoValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const OldDcip3dColumns& r : c.rows) row(r);
    EXPECT_EQ(run(true), OutputStatus::Stopped);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(editor_shown, 0);
  }
}

TEST_F(OldDcip3dWriterTest, NullCurrentBesideAVoltageEndsTheExportThroughItsErrorReport) {
  row({{"TransmitterCurrent", Value()}});
  ASSERT_EQ(run(true), OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(kOldDcip3dExportError, 0), 0u) << prompt_->texts()[0];
  EXPECT_NE(prompt_->texts()[0].find("TransmitterCurrent"), std::string::npos);
  EXPECT_TRUE(written().empty());
  EXPECT_FALSE(util::util_state().program_busy);
}

TEST_F(OldDcip3dWriterTest, CancelledMeshStopsBeforeAnyFurtherFile) {
  survey_lines();
  cancel_editor = true;
  bool busy_meanwhile = false;
  const auto editor = output_writer_hooks().show_mesh_editor;
  output_writer_hooks().show_mesh_editor = [&] {
    busy_meanwhile = util::util_state().program_busy;
    editor();
  };
  ASSERT_EQ(run(true), OutputStatus::Stopped);
  EXPECT_EQ(editor_shown, 1);
  EXPECT_TRUE(busy_meanwhile) << "no second press may start while the writer runs";
  EXPECT_FALSE(util::util_state().program_busy);
  EXPECT_TRUE(prompt_->texts().empty()) << "no \"Processing complete\"";
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(saved.empty());
}

// ---- Error write-back ----------------------------------------------------------------

// Which rows receive the computed errors: with the current selection's, in
// export_reading_selection_test.cpp.
TEST_F(OldDcip3dWriterTest, FailedWriteBackIsUndoneAndEndsTheExport) {
  OutputErrorTerms& p = test_options().errors;
  p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
  db::open_audit_recordset(survey());
  const int32_t first = row({{"C1X", Value(-50.0)}});
  const int32_t second = row();
  db::testing::run_on_file(
      survey().path,
      "CREATE TRIGGER refuse_second BEFORE UPDATE ON [Readings Data Table] WHEN "
      "OLD.ReadingID = " +
          std::to_string(second) + " BEGIN SELECT RAISE(ABORT, 'row is locked'); END");
  ASSERT_EQ(run(true), OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(kOldDcip3dExportError, 0), 0u) << prompt_->texts()[0];
  EXPECT_EQ(stored(first, "ApparentResistivityError"), -1) << "rolled back";
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_TRUE(written().empty());
}

// ---- The file set --------------------------------------------------------------------

TEST_F(OldDcip3dWriterTest, FileSetEqualsTheCurrentDriversByteForByte) {
  survey_lines();
  ASSERT_EQ(run(false), OutputStatus::Written);
  const std::map<std::string, std::string> current = written_files();
  empty_output_folder();
  ASSERT_EQ(run(true), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                       stored_default_errors_text(12)});
  EXPECT_EQ(written_files(), current);
  EXPECT_EQ(current.size(), 17u);
  EXPECT_EQ(saved, (std::vector<std::string>(2, path("out") + "/Orvexdb_output.inp")));
  EXPECT_FALSE(util::util_state().program_busy);
}

TEST_F(OldDcip3dWriterTest, LookupFileWheneverIpDataWasWritten) {
  // The last transmitter group has no IP in use; the first has.
  for (int k = 0; k < 3; ++k) reading("100N", 100, 10.0 * k, true);
  for (int k = 0; k < 3; ++k) reading("200N", 200, 10.0 * k, false);
  ASSERT_EQ(run(true), OutputStatus::Written);
  EXPECT_EQ(lines("electrodes_lookup.dat").size(), 1u + 6);
  // "Resistivity Only": no lookup file.
  empty_output_folder();
  window.controls.output_data.index = 1;
  ASSERT_EQ(run(true), OutputStatus::Written);
  EXPECT_EQ(written().count("electrodes_lookup.dat"), 0u);
}

TEST_F(OldDcip3dWriterTest, ClipLimitsOfTheWindowReachBothWriters) {
  survey_lines();
  db().Execute("UPDATE [Readings Data Table] SET PlotPointX = C1X + 15, PlotPointY = C1Y");
  clip_window(-5, 75, 95, 110, true);  // line 100N only
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current driver");
    empty_output_folder();
    ASSERT_EQ(run(old_routines), OutputStatus::Written)
        << ::testing::PrintToString(prompt_->texts());
    const std::vector<std::string> lookup = lines("electrodes_lookup.dat");
    ASSERT_EQ(lookup.size(), 1u + 6);
    for (std::size_t i = 1; i < lookup.size(); ++i)
      EXPECT_EQ(lookup[i].substr(0, 12), "        100N");
  }
}

// The area a press was made with is the one its writers clip to, when the window's has
// changed since (another area drawn while the run yields, or the next press's).
TEST_F(OldDcip3dWriterTest, ClipLimitsAreThePresssOwn) {
  survey_lines();
  db().Execute("UPDATE [Readings Data Table] SET PlotPointX = C1X + 15, PlotPointY = C1Y");
  const struct {
    const char* name;
    double min_y, max_y;              // the press's area
    double later_min_y, later_max_y;  // the window's when the writer runs
    const char* line;
  } cases[] = {{"line 100N, then 200N", 95, 110, 195, 210, "100N"},
               {"line 200N, then 100N", 195, 210, 95, 110, "200N"}};
  for (const auto& c : cases) {
    for (const bool old_routines : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (old_routines ? ", older writer" : ", current driver"));
      empty_output_folder();
      clip_window(-5, 75, c.min_y, c.max_y, true);
      const OutputRequest request = press_request(old_routines);
      clip_window(-5, 75, c.later_min_y, c.later_max_y, true);
      ASSERT_EQ(run(request), OutputStatus::Written) << ::testing::PrintToString(prompt_->texts());
      const std::vector<std::string> lookup = lines("electrodes_lookup.dat");
      ASSERT_EQ(lookup.size(), 1u + 6);
      for (std::size_t i = 1; i < lookup.size(); ++i)
        EXPECT_EQ(lookup[i].substr(0, 12), std::string("        ") + c.line);
    }
  }
}

// The lateral weights a press was made with are the ones its weighting files hold, when
// the window's lists have changed since.
TEST_F(OldDcip3dWriterTest, WeightListsAreThePresssOwn) {
  survey_lines();
  const struct {
    const char* name;
    std::vector<std::string> later;  // the window's list when the writer runs
  } cases[] = {{"weighting off since", {}}, {"another list since", {"9", "9"}}};
  for (const auto& c : cases) {
    for (const bool old_routines : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (old_routines ? ", older writer" : ", current driver"));
      OutputWindowState& s = output_window_state();
      s.res_weights = s.chg_weights = {"4", "4", "2", "1"};
      s.res_weight_count = s.chg_weight_count = 4;
      empty_output_folder();
      ASSERT_EQ(run(old_routines), OutputStatus::Written);
      const std::vector<std::string> res = lines("w_res.dat"), chg = lines("w_chg.dat");
      ASSERT_FALSE(res.empty());

      empty_output_folder();
      const OutputRequest request = press_request(old_routines);
      s.res_weights = s.chg_weights = c.later;
      s.res_weight_count = s.chg_weight_count = static_cast<int32_t>(c.later.size());
      ASSERT_EQ(run(request), OutputStatus::Written) << ::testing::PrintToString(prompt_->texts());
      EXPECT_EQ(lines("w_res.dat"), res);
      EXPECT_EQ(lines("w_chg.dat"), chg);
    }
  }
}

TEST_F(OldDcip3dWriterTest, ProgramReadingsRecordsetStaysAsItWas) {
  survey_lines();
  db::TableRecordset& readings = survey().readings;
  db::open_table_recordset(survey(), readings,
                           "SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  readings.rs.MoveNext();
  readings.rs.MoveNext();
  const auto mark = readings.rs.GetBookmark();
  const Value id = readings.rs.Fields("ReadingID").value();
  ASSERT_EQ(run(true), OutputStatus::Written);
  ASSERT_TRUE(readings.open);
  EXPECT_EQ(readings.rs.GetBookmark(), mark);
  EXPECT_EQ(readings.rs.Fields("ReadingID").value().as_long(), id.as_long());
  readings.rs.MoveLast();
  EXPECT_EQ(readings.rs.RecordCount(), 12) << "the whole table, not the writer's selection";
}

}  // namespace
}  // namespace orvex::output
