// The selection of readings for the 3-D inversion writers, over a survey database: the
// filters, positions, averaging, means and errors, the write-back of assigned errors
// and the downhole electrode positions.
#include "end_message_test_support.h"
#include "export/error_definitions.h"
#include "export/output_window_state.h"
#include "export/output_writer_table.h"
#include "export/reading_columns.h"
#include "export/selection/drillhole_locations.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/reading_fields.h"
#include "export/selection/select_output_dataset.h"
#include "export/ubc3d/dcip3d/dcip3d_old_selection.h"
#include "util/runtime/event_pump.h"

#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "press_options_test_support.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/optional_tables.h"
#include "processing/decay/decay_matrix.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using SelectionColumns = output::testing::ReadingColumns;

class ReadingSelectionTest : public db::testing::SurveyDbTest {
 public:
  using SchemaTest::db;
  using SurveyDbTest::add_node;
  // What the files of the format pressed hold of a datum, as its record says.
  FileValues file_values = FileValues::DcAndIpApart;
  static FileValues res3dinv_file_values() {
    return find_output_writer(OutputFormatCode::Res3dinv)->file_values;
  }

 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    dbmaint::reset_location_state();
    choices.mx_start = 15;
    choices.mx_end = 25;
    // Every paced pass of the selection yields, so that a test sees each one.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
  }
  void TearDown() override {
    util::reset_event_pump();
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    dbmaint::reset_location_state();
    SurveyDbTest::TearDown();
  }

  // A used dipole-dipole reading of the root node on the surface, with the given
  // columns changed; returns its ReadingID.
  int32_t reading(const SelectionColumns& changes = {}) {
    return output::testing::insert_reading_row(db(), changes);
  }
  SelectionColumns with_ip(float mx, SelectionColumns columns = {}) {
    return output::testing::with_decay(mx, std::move(columns));
  }
  SelectionResult run() {
    SelectionResult result;
    prompt_->clear();
    select_output_dataset(records_, choices, test_options(), file_values, result);
    return result;
  }
  // The same through the older UBC 3-D writer's queries and rules, for the behaviours
  // both share.
  SelectionResult run_older() {
    SelectionResult result;
    prompt_->clear();
    if (!select_old_dcip3d_readings(records_, choices, test_options(), result))
      result.numOutputData = 0;
    return result;
  }
  using Run = SelectionResult (ReadingSelectionTest::*)();
  static constexpr std::pair<const char*, Run> both_selections[] = {
      {"current selection", &ReadingSelectionTest::run},
      {"older UBC 3-D writer", &ReadingSelectionTest::run_older}};
  const OutputReadingRecord& record(int32_t k) { return output_record(records_, k); }
  std::vector<std::string> shown() const { return prompt_->texts(); }

 public:
  SelectionChoices choices;
  // The selection the runs of a test fill, as one writer's run holds it.
  OutputSelectionState records_;

 protected:
  double stored(int32_t id, const char* column) {
    auto rs = db().OpenRecordset(
        std::string("SELECT ") + column + " FROM [Readings Data Table] WHERE ReadingID = ?",
        {Value(id)});
    return rs.Fields(0).value().is_null() ? -1 : rs.Fields(0).value().as_double();
  }
};

const char* const kNoData = "There is no data satisfying your selection criteria";

// ---- Rows left out -------------------------------------------------------------------

struct RowFilterCase {
  const char* name;
  std::function<void(ReadingSelectionTest&)> setup;
  SelectionColumns columns;
  int32_t expected;  // records selected
};

TEST_F(ReadingSelectionTest, RowFiltersLeaveReadingsOut) {
  const RowFilterCase cases[] = {
      {"a usable reading", {}, {}, 1},
      {"no current", {}, {{"TransmitterCurrent", Value(0.0)}}, 0},
      {"no resistivity nor voltage",
       {},
       {{"ApparentResistivity", Value(-9999.0)}, {"PrimaryVoltage", Value(-9999.0)}},
       0},
      {"downhole pole-pole without voltage",
       {},
       {{"SurveyType", Value(7)}, {"PrimaryVoltage", Value(0.0)}},
       0},
      {"buried without sub-surface depths", {}, {{"C1Depth", Value(5.0)}}, 0},
      {"buried with sub-surface depths",
       [](auto&) { test_options().use_downhole_depths = 1; },
       {{"C1Depth", Value(5.0)}},
       1},
      {"receiver on the current electrodes' bisector",
       {},
       {{"C1X", Value(0.0)},
        {"C2X", Value(30.0)},
        {"P1X", Value(15.0)},
        {"P1Y", Value(-10.0)},
        {"P2X", Value(15.0)},
        {"P2Y", Value(10.0)}},
       0},
      {"Res3dinv without resistivity use",
       [](auto& t) { t.file_values = res3dinv_file_values(); },
       {{"UseRes", Value(false)}},
       0},
      {"node without IP above an IP-only row",
       [](ReadingSelectionTest& t) {
         const int32_t node = t.add_node("Line 1");
         t.db().Execute("UPDATE [Survey Structure] SET UseIP = False WHERE ID = ?", {Value(node)});
         t.db().Execute("UPDATE [Readings Data Table] SET Owner = ?", {Value(node)});
       },
       {{"UseRes", Value(false)}},
       0},
      {"a cycle in the survey tree ends the climb",
       [](ReadingSelectionTest& t) {
         const int32_t a = t.add_node("A");
         const int32_t b = t.add_node("B", a);
         t.db().Execute(
             "UPDATE [Survey Structure] SET Owner = ?, UseData = True, UseRes = "
             "True, UseIP = True WHERE ID = ?",
             {Value(b), Value(a)});
         t.db().Execute(
             "UPDATE [Survey Structure] SET UseData = True, UseRes = True, UseIP = "
             "True WHERE ID = ?",
             {Value(b)});
         t.db().Execute("UPDATE [Readings Data Table] SET Owner = ?", {Value(b)});
       },
       {},
       1},
      {"receiver on the clip boundary",
       [](ReadingSelectionTest& t) {
         test_options().clip_to_limits = test_options().clip_rx_electrodes = -1;
         t.choices.clip_min_x = 10, t.choices.clip_max_x = 30;
         t.choices.clip_min_y = -1, t.choices.clip_max_y = 1;
       },
       {},
       1},
      {"receiver outside the clip",
       [](ReadingSelectionTest& t) {
         test_options().clip_to_limits = test_options().clip_rx_electrodes = -1;
         t.choices.clip_min_x = 10, t.choices.clip_max_x = 29.9;
         t.choices.clip_min_y = -1, t.choices.clip_max_y = 1;
       },
       {},
       0},
      {"clip limits without the receiver clip",
       [](ReadingSelectionTest& t) {
         test_options().clip_to_limits = -1;
         t.choices.clip_min_x = 10, t.choices.clip_max_x = 11;
       },
       {},
       1},
  };
  // What the end message gives as the reason of each case that leaves its reading out.
  const std::pair<std::string_view, std::string_view> reasons[] = {
      {"no current", kLeftWithoutCurrent},
      {"no resistivity nor voltage", kLeftWithoutValue},
      {"downhole pole-pole without voltage", kLeftVoltageNotPositive},
      {"buried without sub-surface depths", kLeftBelowSurface},
      {"receiver on the current electrodes' bisector", kLeftWithoutGeometricTerm},
      {"Res3dinv without resistivity use", kLeftResistivityOff},
      {"node without IP above an IP-only row", kLeftNotInUse},
      {"receiver outside the clip", kLeftOutsideClip}};
  for (const RowFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reset_output_window_state();
    reset_press_options_test();
    choices = SelectionChoices{};
    reading(c.columns);
    if (c.setup) c.setup(*this);
    const SelectionResult r = run();
    EXPECT_EQ(r.numOutputData, c.expected) << ::testing::PrintToString(shown());
    EXPECT_EQ(records_.output_reading_count, c.expected);
    if (c.expected == 0) {
      // The message says why the one reading chosen was left out.
      const auto reason = std::find_if(std::begin(reasons), std::end(reasons),
                                       [&](const auto& entry) { return entry.first == c.name; });
      ASSERT_NE(reason, std::end(reasons));
      EXPECT_EQ(shown(),
                std::vector<std::string>{std::string(kNoData) + chosen_readings_text(1, 0, 0) +
                                         "\n\nLeft out of the file:\n1 reading " +
                                         std::string(reason->second)});
    }
  }
}

TEST_F(ReadingSelectionTest, ComponentSelectsItsOwnReadingsThroughTheDatabase) {
  const int32_t p1 = reading({{"Component", Value("P1")}});
  reading({{"Component", Value("P2")}});
  const int32_t quoted = reading({{"Component", Value("A\"B")}, {"C1X", Value(1.0)}});
  for (const auto& [component, id] : {std::pair{"P1", p1}, std::pair{"A\"B", quoted}}) {
    SCOPED_TRACE(component);
    test_options().component = component;
    ASSERT_EQ(run().numOutputData, 1);
    EXPECT_EQ(record(1).ResReadingIDs, std::to_string(id));
  }
}

// ---- Positions -----------------------------------------------------------------------

TEST_F(ReadingSelectionTest, RemoteElectrodesMapColumnsElevationsAndTransform) {
  const int32_t pole = reading({{"SurveyType", Value(2)},
                                {"C1", Value(5.0)},
                                {"C2", Value(-99999.0)},
                                {"C1X", Value(5.0)},
                                {"C1Depth", Value(-2.0)}});
  ASSERT_EQ(run().numOutputData, 1);
  EXPECT_EQ(record(1).C2, 5);
  EXPECT_EQ(record(1).C2X, 5);
  EXPECT_EQ(record(1).C2Depth, -2);
  db().Execute("UPDATE [Readings Data Table] SET C1 = -99999, C2X = 12 WHERE ReadingID = ?",
               {Value(pole)});
  ASSERT_EQ(run().numOutputData, 1);
  EXPECT_EQ(record(1).C2X, 12) << "two remote stations are not copied";

  db().Execute("DELETE FROM [Readings Data Table]");
  reading({{"C1Z", Value(-1e32)}, {"P1Z", Value(250.0)}});
  test_options().coordinate_mode = 1;
  SelectionResult r = run();
  ASSERT_EQ(r.numOutputData, 1);
  EXPECT_EQ(record(1).P2X, 5030);
  EXPECT_EQ(record(1).P2Y, 7000);
  EXPECT_EQ(record(1).P1Z, 0) << "elevations not used";
  test_options().use_elevations = 1;
  r = run();
  EXPECT_EQ(record(1).C1Z, 0) << "an unset elevation is stored as 0";
  EXPECT_EQ(record(1).P1Z, 250);
  EXPECT_EQ(r.zmin, 0);
  EXPECT_EQ(r.zmax, 250);
  EXPECT_EQ(r.xmin, 5000);
  EXPECT_EQ(r.xmax, 5030);
  EXPECT_EQ(r.depthMin, 0);
  EXPECT_EQ(r.depthMax, 0);

  test_options().coordinate_mode = 0;
  choices.use_output_transform = -1;
  choices.output_transform.x_scale = 2;
  choices.output_transform.new_origin_x = 1000;
  choices.output_transform.elevation_shift = 10;
  ASSERT_EQ(run().numOutputData, 1);
  EXPECT_EQ((std::vector<double>{record(1).C1X, record(1).C2X, record(1).P1X, record(1).P2X}),
            (std::vector<double>{1000, 1020, 1040, 1060}));
  EXPECT_EQ(record(1).P1Z, 260);
}

TEST_F(ReadingSelectionTest, SwappedElectrodesKeepTheirDipoles) {
  test_options().errors.ubc_swap_electrodes = -1;
  reading({{"RxLine", Value("200N")}});
  ASSERT_EQ(run().numOutputData, 1);
  const OutputReadingRecord& r = record(1);
  EXPECT_EQ((std::vector<double>{r.C1X, r.C2X, r.P1X, r.P2X}),
            (std::vector<double>{20, 30, 0, 10}));
  EXPECT_EQ(r.TxLine, "200N");
  EXPECT_EQ(r.RxLine, "100N");
}

// ---- Averaging -----------------------------------------------------------------------

TEST_F(ReadingSelectionTest, RepeatsMergeOnlyWithTheLastRecordOfTheSameGeometry) {
  struct Case {
    const char* name;
    std::vector<SelectionColumns> rows;
    int32_t expected;
  };
  const Case cases[] = {
      {"0.05 apart", {{}, {{"C1X", Value(0.05)}}}, 1},
      {"0.15 apart", {{}, {{"C1X", Value(0.15)}}}, 2},
      {"another geometry between",
       {{}, {{"C1X", Value(0.02)}, {"C1Y", Value(5.0)}}, {{"C1X", Value(0.05)}}},
       3},
      {"one vertical hole at depths 0.05 apart",
       {{{"P1Depth", Value(10.0)}, {"P2Depth", Value(10.0)}},
        {{"P1Depth", Value(10.05)}, {"P2Depth", Value(10.0)}}},
       1},
      {"one vertical hole at two depths",
       {{{"P1Depth", Value(10.0)}, {"P2Depth", Value(10.0)}},
        {{"P1Depth", Value(20.0)}, {"P2Depth", Value(20.0)}}},
       2},
  };
  for (const auto& [selection, select] : both_selections) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(selection) + ": " + c.name);
      db().Execute("DELETE FROM [Readings Data Table]");
      test_options().output_average = 1;
      test_options().use_downhole_depths = 1;
      double rho = 100;
      for (SelectionColumns row : c.rows) {
        row["ApparentResistivity"] = Value(rho);
        rho += 100;
        reading(row);
      }
      EXPECT_EQ((this->*select)().numOutputData, c.expected);
    }
    EXPECT_EQ(record(2).P1Depth, 20);
  }
}

// An unset resistivity beside a valid voltage is no value to average, in both 3-D
// selections.
TEST_F(ReadingSelectionTest, AnUnsetResistivityAddsNothingToTheMean) {
  for (const auto& [selection, select] : both_selections) {
    SCOPED_TRACE(selection);
    db().Execute("DELETE FROM [Readings Data Table]");
    test_options().output_average = 1;
    reading({{"ApparentResistivity", Value(120.0)}});
    reading({{"ApparentResistivity", Value(-9999.0)}});
    EXPECT_EQ((this->*select)().numOutputData, 1);
    EXPECT_EQ(record(1).ResCount, 1);
    EXPECT_DOUBLE_EQ(record(1).Resistivity, 120);
  }
}

TEST_F(ReadingSelectionTest, WithoutAveragingRepeatsGrowTheArrayByBlocks) {
  reading();
  reading();
  for (const auto& [selection, select] : both_selections) {
    SCOPED_TRACE(selection);
    int yields = 0;
    auto previous = util::install_event_pump([&yields] { ++yields; });
    // Every paced call yields, so that each row's is counted.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
    const SelectionResult r = (this->*select)();
    util::set_paced_yield_interval(util::kDefaultYieldInterval);
    util::install_event_pump(previous);
    ASSERT_EQ(r.numOutputData, 2);
    EXPECT_EQ(yields, 2);  // the window answers after each row
    // From empty, the records grow a block of 1024 at a time.
    EXPECT_EQ(records_.output_readings.size(), 1024u);
    EXPECT_EQ(records_.selected_row_records, (std::vector<int32_t>{1, 2}));
  }
}

TEST_F(ReadingSelectionTest, DownholeReciprocalPairKeepsTheSmallerRatioAndSumsResistivities) {
  OutputOptions& o = test_options();
  o.output_average = o.combine_reciprocals = 1;
  const auto downhole = [](double c1_depth, double p1_depth, double vp, double rho) {
    return SelectionColumns{{"SurveyType", Value(7)},
                            {"C2X", Value(0.0)},
                            {"P1X", Value(0.0)},
                            {"P2X", Value(0.0)},
                            {"C1Depth", Value(c1_depth)},
                            {"C2Depth", Value(c1_depth)},
                            {"P1Depth", Value(p1_depth)},
                            {"P2Depth", Value(p1_depth)},
                            {"PrimaryVoltage", Value(vp)},
                            {"TransmitterCurrent", Value(1.0)},
                            {"ApparentResistivity", Value(rho)}};
  };
  reading(downhole(-10, -5, 100, 50));
  reading(downhole(-5, -10, 60, 70));
  ASSERT_EQ(run().numOutputData, 1);
  EXPECT_EQ(record(1).Vp, 60);
  EXPECT_EQ(record(1).Current, 1);
  EXPECT_EQ(record(1).NormalisedVp, 60);  // the UBC 3-D DC value follows the same rule
  EXPECT_EQ(record(1).ResCount, 2);
  EXPECT_EQ(record(1).Resistivity, 60);
}

// ---- Means and errors ----------------------------------------------------------------

struct FinishingCase {
  const char* name;
  std::function<void()> setup;
  std::vector<SelectionColumns> rows;
  double res_error;
  int32_t res_error_count;
  double mx_error;  // -1: no IP
};

TEST_F(ReadingSelectionTest, StoredErrorsAverageAndDefinitionsFillTheRest) {
  OutputErrorTerms& p = test_options().errors;
  const FinishingCase cases[] = {
      {"stored resistivity errors",
       [] {},
       {{{"ApparentResistivityError", Value(2.0)}}, {{"ApparentResistivityError", Value(4.0)}}},
       3,
       2,
       -1},
      {"resistivity error from the definitions",
       [&] { p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1; },
       {{}},
       6,
       1,
       -1},
      {"voltage error from the definitions",
       [&] { p.res_error_method = 0, p.vp_error_percent = 5, p.vp_error_floor = 1; },
       {{}},
       6,
       0,
       -1},
      {"stored IP errors: their mean, the floor not added again",
       [&] { p.mx_error_floor = 1; },
       {with_ip(10, {{"MxError", Value(2.0)}, {"ApparentResistivityError", Value(1.0)}}),
        with_ip(20, {{"MxError", Value(4.0)}, {"ApparentResistivityError", Value(1.0)}})},
       1,
       2,
       3},
  };
  for (const FinishingCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    util::reset_program_preferences();
    c.setup();
    test_options().output_average = 1;
    for (const SelectionColumns& row : c.rows) reading(row);
    const SelectionResult r = run();
    ASSERT_EQ(r.numOutputData, 1);
    EXPECT_DOUBLE_EQ(record(1).ResError, c.res_error);
    EXPECT_EQ(record(1).ResErrorCount, c.res_error_count);
    if (c.mx_error >= 0) {
      EXPECT_DOUBLE_EQ(record(1).MxError, c.mx_error);
      EXPECT_DOUBLE_EQ(record(1).Mx, 15);
      EXPECT_EQ(r.numip, 1);
      EXPECT_EQ(record(1).UseIP, -1);
    }
  }
}

TEST_F(ReadingSelectionTest, NothingValidGivesItsMessageAndNoRecords) {
  reading({{"PrimaryVoltage", Value()}});
  EXPECT_EQ(run().numOutputData, 0);
  EXPECT_EQ(shown(),
            std::vector<std::string>{"There is no valid data satisfying your selection criteria"});
  EXPECT_EQ(records_.output_reading_count, 0);
  choices.condition.current_data_type = 2;
  EXPECT_EQ(run().numOutputData, 0);
  EXPECT_EQ(shown(), std::vector<std::string>{std::string(kNoData) + chosen_readings_text(1, 0, 0) +
                                              "\n\nLeft out of the selection:\n1 reading of the "
                                              "other survey data type"});
  // A voltage without a current cannot be averaged: the selection fails as a whole.
  choices.condition.current_data_type = 1;
  db().Execute("UPDATE [Readings Data Table] SET PrimaryVoltage = 5, TransmitterCurrent = Null");
  EXPECT_EQ(run().numOutputData, 0);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while slecting the data for output: ", 0), 0u);
  EXPECT_EQ(records_.output_reading_count, 0);
}

// A voltage without its current ends either selection with the reading at fault named,
// not the first reading, so a crew can find and mend it: the current selection shows it,
// the older UBC 3-D writer's raises it to the stage that reports it.
TEST_F(ReadingSelectionTest, ANullCurrentBesideAVoltageIsRefusedNamingTheReading) {
  struct NullCurrentCase {
    const char* name;
    std::function<std::string()> refusal;
  };
  const NullCurrentCase cases[] = {{"current selection",
                                    [this] {
                                      EXPECT_EQ(run().numOutputData, 0);
                                      const std::vector<std::string> said = shown();
                                      const std::string prefix =
                                          "An error occurred while slecting the data for output: ";
                                      if (said.size() != 1 || said[0].rfind(prefix, 0) != 0)
                                        return std::string("(shown wrong)");
                                      return said[0].substr(prefix.size());
                                    }},
                                   {"older UBC 3-D writer", [this] {
                                      try {
                                        run_older();
                                      } catch (const std::runtime_error& e) {
                                        return std::string(e.what());
                                      }
                                      return std::string("(not refused)");
                                    }}};
  for (const NullCurrentCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading();
    const int32_t id = reading({{"TransmitterCurrent", Value()}, {"RxLine", Value("200N")}});
    EXPECT_EQ(c.refusal(), "Reading " + std::to_string(id) +
                               " (Rx line 200N, Tx line 100N) has no value in "
                               "TransmitterCurrent");
    EXPECT_EQ(records_.output_reading_count, 0);
  }
}

// A Res3dinv record whose IP is unusable keeps its resistivity, whether or not "Include
// Null IP values in output file" is ticked: the file writes its null IP instead.
TEST_F(ReadingSelectionTest, Res3dinvKeepsTheResistivityOfARecordWithoutUsableIp) {
  reading();
  test_options().format_code = 4;
  file_values = res3dinv_file_values();
  for (const int16_t include_null_ip : {0, -1}) {
    SCOPED_TRACE(include_null_ip);
    test_options().res3d_include_null_ip = include_null_ip;
    ASSERT_EQ(run().numOutputData, 1);
    EXPECT_EQ(record(1).UseReading, -1);
    EXPECT_EQ(record(1).UseRes, -1);
    EXPECT_EQ(record(1).UseIP, 0);
  }
}

// ---- Write-back ----------------------------------------------------------------------

TEST_F(ReadingSelectionTest, AssignedErrorsFillOnlyEmptyStoredErrorsInOneAuditedTransaction) {
  OutputErrorTerms& p = test_options().errors;
  db::open_audit_recordset(survey());
  for (const auto& [selection, select] : both_selections) {
    SCOPED_TRACE(selection);
    db().Execute("DELETE FROM [Readings Data Table]");
    p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
    p.mx_error_percent = 10, p.mx_error_floor = 0;
    test_options().errors.ignore_database_errors = -1;
    test_options().output_average = 1;
    const int32_t measured =
        reading(with_ip(10, {{"ApparentResistivityError", Value(7.0)}, {"MxError", Value(3.0)}}));
    const int32_t empty = reading(with_ip(10));
    const int32_t zero = reading(with_ip(10, {{"ApparentResistivityError", Value(0.0)}}));
    const int32_t own_res =
        reading(with_ip(10, {{"ApparentResistivityError", Value(7.0)}, {"MxError", Value(-1.0)}}));
    const int32_t other = reading({{"C1X", Value(-50.0)}, {"ApparentResistivity", Value(200.0)}});
    const int32_t skipped = reading({{"C1X", Value(-80.0)}, {"TransmitterCurrent", Value(0.0)}});
    const std::size_t audits = audit_rows().size();
    ASSERT_EQ((this->*select)().numOutputData, 2);
    EXPECT_EQ(records_.selected_row_records, (std::vector<int32_t>{-1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(stored(measured, "ApparentResistivityError"), 7) << "a measured error stays";
    EXPECT_FLOAT_EQ(static_cast<float>(stored(measured, "MxError")), 3);
    for (const int32_t id : {empty, zero}) {
      EXPECT_FLOAT_EQ(static_cast<float>(stored(id, "ApparentResistivityError")), 6);
      EXPECT_FLOAT_EQ(static_cast<float>(stored(id, "MxError")), 1);
    }
    EXPECT_EQ(stored(own_res, "ApparentResistivityError"), 7) << "one error stays, one fills";
    EXPECT_FLOAT_EQ(static_cast<float>(stored(own_res, "MxError")), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(stored(other, "ApparentResistivityError")), 11);
    EXPECT_EQ(stored(skipped, "ApparentResistivityError"), -1) << "a reading left out";
    EXPECT_EQ(stored(skipped, "MxError"), -1);
    ASSERT_EQ(audit_rows().size(), audits + 1);
    EXPECT_EQ(audit_rows().back().first, "Readings Data Table");

    // A voltage error is never stored as a resistivity error.
    db().Execute("UPDATE [Readings Data Table] SET ApparentResistivityError = Null");
    p.res_error_method = 0;
    ASSERT_EQ((this->*select)().numOutputData, 2);
    EXPECT_EQ(stored(empty, "ApparentResistivityError"), -1);
    EXPECT_EQ(stored(other, "ApparentResistivityError"), -1);
  }
}

TEST_F(ReadingSelectionTest, RecordsWithTheirOwnErrorsWriteNothing) {
  db::open_audit_recordset(survey());
  reading({{"ApparentResistivityError", Value(2.0)}});
  ASSERT_EQ(run().numOutputData, 1);
  EXPECT_TRUE(audit_rows().empty());
}

// ---- Downhole electrode positions -----------------------------------------------------

class DownholeSelectionTest : public ReadingSelectionTest {
 protected:
  void SetUp() override {
    ReadingSelectionTest::SetUp();
    dbmaint::create_drillhole_collars_table();
    dbmaint::create_drillhole_electrodes_table();
    db().Execute(
        "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y) VALUES ('DH3', 3, "
        "500, 600)");
    for (const auto& [station, depth] :
         {std::pair{12.0, 12.4}, {13.0, 12.6}, {14.0, 12.5}, {20.0, 30.0}})
      db().Execute(
          "INSERT INTO [Drillhole Electrodes] (HoleID, HoleNumber, Station, Depth, X, "
          "Y) VALUES ('DH3', 3, ?, ?, 501, 602)",
          {Value(station), Value(depth)});
    // The kept recordsets see the rows added beside them once opened again.
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
    dbmaint::location_state().crosshole_inversion_option = 1;
  }
  // A reading whose transmitter is in hole DH3 at the station; its receivers on the
  // surface line 100N.
  int32_t hole_reading(double station) {
    return reading({{"SurveyType", Value(7)},
                    {"TxLine", Value("DH3")},
                    {"Tx2Line", Value("DH3")},
                    {"TxLineNumber", Value(3.0)},
                    {"Tx2LineNumber", Value(3.0)},
                    {"C1", Value(station)},
                    {"C2", Value(20.0)},
                    {"C1Depth", Value(99.0)},
                    {"P1Depth", Value(0.0)}});
  }
  OutputElectrode placed_c1(int32_t id, int16_t& do_point) {
    int16_t holes = 0;
    dbmaint::setup_drillholes_for_output(0, holes);
    EXPECT_EQ(holes, -1);
    auto rs =
        db().OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = ?", {Value(id)});
    WorkingElectrodes e;
    e.C1.station = rs.Fields("C1").value().as_double();
    e.C2.station = 20;
    e.C1.depth = rs.Fields("C1Depth").value().as_double();
    get_drillhole_locations(rs, e, do_point, records_.drillhole_lines, test_options());
    return e.C1;
  }
};

TEST_F(DownholeSelectionTest, HoleElectrodesTakeTheirTablePositionAndRoundedDepth) {
  struct Case {
    const char* name;
    double station;
    int32_t move;
    float rounding;
    int32_t mode;
    OutputElectrode expected;  // station aside
    int16_t do_point;
    int32_t used_holes;
  };
  const Case cases[] = {
      {"from the table", 12, 0, 0, 0, {12, 501, 602, -12.4, 12.4}, -1, 1},
      {"rounded down", 12, 1, 5, 0, {12, 501, 602, -10, 10}, -1, 1},
      {"rounded up", 13, 1, 5, 0, {13, 501, 602, -15, 15}, -1, 1},
      {"half to even", 14, 2, 5, 0, {14, 501, 602, -10, 10}, -1, 1},
      {"not rounded for mode 3", 14, 3, 5, 0, {14, 501, 602, -12.5, 12.5}, -1, 1},
      {"map coordinates", 12, 0, 0, 1, {12, 5000, 7000, -99, 99}, -1, 0},
      {"station not in the hole", 15, 0, 0, 0, {15, 0, 0, 0, 99}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    const int32_t id = hole_reading(c.station);
    test_options().move_electrodes = c.move;
    test_options().elevation_rounding = c.rounding;
    test_options().coordinate_mode = c.mode;
    int16_t do_point = -1;
    const OutputElectrode e = placed_c1(id, do_point);
    EXPECT_EQ(e.station, c.expected.station);
    EXPECT_EQ(e.x, c.expected.x);
    EXPECT_EQ(e.y, c.expected.y);
    EXPECT_NEAR(e.z, c.expected.z, 1e-9);
    EXPECT_NEAR(e.depth, c.expected.depth, 1e-9);
    EXPECT_EQ(do_point, c.do_point);
    EXPECT_EQ(dbmaint::location_state().drillholes.UsedHoleCount, c.used_holes);
  }
}

// The selections read their columns by the positions found at the first row: every row
// gives what a lookup by name gives, and a column the rows lack fails when it is read, as
// the lookup fails.
TEST_F(ReadingSelectionTest, FieldsByPositionReadWhatFieldsByNameReadAndAMissingOneFailsAlike) {
  reading({{"TxLine", Value("100N")}, {"C1X", Value(5.5)}, {"DownholeDataType", Value(2)}});
  reading({{"TxLine", Value("200N")}, {"C1X", Value()}, {"MxError", Value(0.25)}});
  kestrine::dao::Recordset rs =
      db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID",
                         kestrine::dao::RecordsetType::ReadOnlyDynaset);
  const ReadingColumns fields(rs);
  const ReadingColumn read[] = {ReadingColumn::MxError, ReadingColumn::TxLine, ReadingColumn::C1X,
                                ReadingColumn::ReadingID, ReadingColumn::DownholeDataType};
  int rows = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++rows) {
    for (const ReadingColumn c : read) {
      const std::string name(column_name(c));
      SCOPED_TRACE(name);
      EXPECT_EQ(fields.value(c), rs.Fields(name).value());
      EXPECT_EQ(fields.field(c).name(), rs.Fields(name).name());
    }
  }
  EXPECT_EQ(rows, 2);

  kestrine::dao::Recordset narrow =
      db().OpenRecordset("SELECT ReadingID, TxLine FROM [Readings Data Table] ORDER BY ReadingID",
                         kestrine::dao::RecordsetType::ReadOnlyDynaset);
  const ReadingColumns few(narrow);
  for (rows = 0; !narrow.IsEOF(); narrow.MoveNext(), ++rows) {
    EXPECT_EQ(few.value(ReadingColumn::TxLine), narrow.Fields("TxLine").value());
    std::string by_name, by_position;
    try {
      narrow.Fields("DownholeDataType").value();
    } catch (const kestrine::dao::Error& e) {
      by_name = e.what();
    }
    try {
      few.value(ReadingColumn::DownholeDataType);
    } catch (const kestrine::dao::Error& e) {
      by_position = e.what();
    }
    EXPECT_FALSE(by_name.empty());
    EXPECT_EQ(by_position, by_name);
  }
  EXPECT_EQ(rows, 2);
}

TEST_F(DownholeSelectionTest, SelectionLeavesOutAReadingWithAnUnplacedElectrode) {
  test_options().use_downhole_depths = 1;
  hole_reading(12);
  const SelectionResult r = run();
  ASSERT_EQ(r.numOutputData, 1);
  EXPECT_NEAR(record(1).C1Depth, 12.4, 1e-9);
  EXPECT_NEAR(record(1).C1Z, -12.4, 1e-9);
  EXPECT_EQ(record(1).P1X, 20) << "a surface line keeps the reading's coordinates";
  EXPECT_EQ(r.zmax, 0) << "with drillholes the Z extent starts at 0";
  db().Execute("DELETE FROM [Readings Data Table]");
  hole_reading(15);
  EXPECT_EQ(run().numOutputData, 0);
  EXPECT_EQ(shown(), std::vector<std::string>{std::string(kNoData) + chosen_readings_text(1, 0, 0) +
                                              "\n\nLeft out of the file:\n1 reading " +
                                              std::string(kLeftWithoutHolePosition)});
}

}  // namespace
}  // namespace orvex::output
