// The older Res3dinv writer's reading selection over a survey database: its two query
// texts, the value test, remote electrodes, slot placement and averaging, error
// estimates, chargeabilities, the deferred error write-back, messages and positions.
#include "end_message_test_support.h"
#include "export/error_definitions.h"
#include "export/output_window_state.h"
#include "export/res3d_old/old_res3d_error_write_back.h"
#include "export/res3d_old/old_res3d_queries.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_selection.h"
#include "export/res3d_old/old_res3d_slot_placement.h"

#include "../support/node_tree_double.h"
#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "press_options_test_support.h"

#include "dao/layer_state.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/optional_tables.h"
#include "processing/decay/decay_matrix.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using OldRes3dColumns = output::testing::ReadingColumns;

const char* const kOldNoData = "There is no data satisfying your selection criteria";
const char* const kOldNoValid = "There is no valid data satisfying your selection criteria";
const char* const kOldNoValidRes =
    "There is no valid resistivity data satisfying your selection criteria";

class OldRes3dSelectionTest : public db::testing::SurveyDbTest {
 public:
  using SchemaTest::db;

 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_all();
    choices.mx_start = 15;
    choices.mx_end = 25;
  }
  void TearDown() override {
    reset_all();
    SurveyDbTest::TearDown();
  }
  static void reset_all() {
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    dbmaint::reset_location_state();
  }

  int32_t reading(const OldRes3dColumns& changes = {}) {
    return output::testing::insert_reading_row(db(), changes);
  }
  // A fresh run, as every press of "Output Data" has.
  OldRes3dSelection run() {
    prompt_->clear();
    run_ = OldRes3dRun{};
    run_.res3d.options = test_options();
    return select_old_res3d_readings(run_, choices);
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
  const OldRes3dReadingTable& table() const { return run_.table; }
  const OldRes3dSlot& at(int32_t position) const { return table().slot_at_position(position); }
  double stored(int32_t id, const char* column) {
    auto rs = db().OpenRecordset(
        std::string("SELECT ") + column + " FROM [Readings Data Table] WHERE ReadingID = ?",
        {Value(id)});
    return rs.Fields(0).value().is_null() ? -1 : rs.Fields(0).value().as_double();
  }
  std::string last_sql() const { return kestrine::dao::layer_state().current_sql; }

  OldRes3dRun run_;

 public:
  SelectionChoices choices;
};

// ---- Query texts ---------------------------------------------------------------------

struct OldRes3dQueryCase {
  const char* name;
  std::function<void(SelectionChoices&, OutputOptions&)> change;
  std::string count_query;
  std::string readings_query;
};

TEST(OldRes3dQueries, TextsFollowTheOptions) {
  using Tree = processing::testing::FakeTree;
  static const Tree some({{12, 0, true}, {13, 1, true}, {16, 1, false}});
  static const Tree none({{12, 0, false}, {13, 1, false}});
  const std::string count =
      "SELECT DISTINCT PlotPointX,PlotPointY FROM [Readings Data Table] "
      "WHERE DataType = 1 AND ABS(PlotPointX -99999)>1 AND "
      "ABS(PlotPointY - 99999)>1";
  const std::string rows =
      "SELECT * FROM [Readings Data Table] WHERE DataType = 1 AND "
      "ABS(PlotPointX - 99999)>1 AND ABS(PlotPointY - 99999)>1";
  const std::string order = " ORDER BY TxLineNumber,C1,C2,RxLineNumber,P1,P2";
  const std::string all_ip = " AND SurveyType <> 4";
  const std::string clip = " AND Abs(PlotPointX - 150.0) < 50.0 And Abs(PlotPointY - 75.0) < 25.0";
  const auto clip_window = [](SelectionChoices& c, OutputOptions& o) {
    o.clip_to_limits = -1;
    c.clip_min_x = 100, c.clip_max_x = 200, c.clip_min_y = 50, c.clip_max_y = 100;
  };
  const OldRes3dQueryCase cases[] = {
      {"base", {}, count + all_ip, rows + all_ip + order},
      {"one survey type", [](auto& c, auto&) { c.condition.current_survey_type = 2; },
       count + " AND SurveyType = 2", rows + " AND SurveyType = 2" + order},
      {"map plot points", [](auto&, auto& o) { o.coordinate_mode = 1; },
       "SELECT DISTINCT MapPlotPointX,MapPlotPointY FROM [Readings Data Table] WHERE DataType = 1 "
       "AND ABS(MapPlotPointX -99999)>1 AND ABS(MapPlotPointY - 99999)>1" +
           all_ip,
       "SELECT * FROM [Readings Data Table] WHERE DataType = 1 AND ABS(MapPlotPointX - 99999)>1 "
       "AND ABS(MapPlotPointY - 99999)>1" +
           all_ip + order},
      // The same sense condition in both queries, Dipole-Dipole included.
      {"a sense with dipole-dipole data",
       [](auto& c, auto&) {
         c.condition.current_survey_type = 1;
         c.condition.data_sense_chosen = true;
         c.condition.data_sense_data = -1;
       },
       count + " AND SurveyType = 1 AND ReadingSense < 0",
       rows + " AND SurveyType = 1 AND ReadingSense < 0" + order},
      {"a sense with gradient data gives none",
       [](auto& c, auto&) {
         c.condition.current_survey_type = 3;
         c.condition.data_sense_chosen = true;
         c.condition.data_sense_data = 1;
       },
       count + " AND SurveyType = 3", rows + " AND SurveyType = 3" + order},
      {"levels and depths",
       [](auto&, auto& o) { o.min_n_level = 2, o.max_n_level = 6.5f, o.min_pseudodepth = 0.1f; },
       count + all_ip + " AND NLevel >= 2 AND NLevel <= 6.5 AND PseudoDepth >= 0.1",
       rows + all_ip + " AND NLevel >= 2 AND NLevel <= 6.5 AND PseudoDepth >= 0.1" + order},
      {"one dipole", [](auto&, auto& o) { o.rx_dipole = 25; },
       count + all_ip + " AND RxDipole = 25", rows + all_ip + " AND RxDipole = 25" + order},
      {"two dipoles",
       [](auto& c, auto& o) {
         o.rx_dipole = 25;
         c.condition.dipole_values = {25, 37.5f, 50};
         c.condition.dipole_selected = {true, false, true};
         c.condition.selected_dipole_count = 2;
       },
       count + all_ip + " AND (RxDipole = 25 OR RxDipole = 50)",
       rows + all_ip + " AND (RxDipole = 25 OR RxDipole = 50)" + order},
      {"some nodes", [](auto& c, auto&) { c.tree = &some; },
       count + all_ip + " AND Owner IN(12,13)", rows + all_ip + " AND Owner IN(12,13)" + order},
      {"no node checked: every node", [](auto& c, auto&) { c.tree = &none; }, count + all_ip,
       rows + all_ip + order},
      {"clip limits", clip_window, count + all_ip, rows + all_ip + clip + order},
      {"clip limits with an active transform",
       [&](auto& c, auto& o) {
         clip_window(c, o);
         c.use_output_transform = -1;
       },
       count + all_ip, rows + all_ip + order},
  };
  for (const OldRes3dQueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_output_window_state();
    reset_press_options_test();
    SelectionChoices choices;
    if (c.change) c.change(choices, test_options());
    EXPECT_EQ(old_res3d_count_query(choices, test_options()), c.count_query);
    EXPECT_EQ(old_res3d_readings_query(choices, test_options()), c.readings_query);
  }
  reset_output_window_state();
  reset_press_options_test();
}

TEST_F(OldRes3dSelectionTest, BothQueriesRunAndTheSenseHoldsInEach) {
  ASSERT_EQ(run(), OldRes3dSelection::Ended);
  EXPECT_EQ(shown(), std::vector<std::string>{kOldNoData});
  EXPECT_EQ(last_sql(), old_res3d_count_query(choices, test_options()));

  choices.condition.current_survey_type = 1;
  choices.condition.data_sense_chosen = true;
  choices.condition.data_sense_data = 1;
  const int32_t kept = reading({{"ReadingSense", Value(1)}, {"UseIP", Value(false)}});
  reading({{"ReadingSense", Value(-1)}, {"UseIP", Value(false)}, {"C1", Value(40.0)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded) << ::testing::PrintToString(shown());
  EXPECT_EQ(last_sql(), old_res3d_readings_query(choices, test_options()));
  ASSERT_EQ(table().loaded.size(), 1u) << "readings of the other sense stay out";
  EXPECT_EQ(table().loaded[0].reading_id, kept);
}

// ---- Value test, remote electrodes ---------------------------------------------------

struct OldRes3dRowCase {
  const char* name;
  OldRes3dColumns columns;
  bool loaded;
};

TEST_F(OldRes3dSelectionTest, ValueTestPassesReadingsOverWithoutEndingTheExport) {
  const OldRes3dRowCase cases[] = {
      {"a usable reading", {}, true},
      {"no current", {{"TransmitterCurrent", Value(0.0)}}, false},
      {"voltage and resistivity unset",
       {{"PrimaryVoltage", Value(-9999.0)}, {"ApparentResistivity", Value(-9999.0)}},
       false},
      {"only the voltage unset", {{"PrimaryVoltage", Value(-9999.0)}}, true},
      {"not used", {{"UseReading", Value(false)}}, false},
      {"neither resistivity nor IP used",
       {{"UseRes", Value(false)}, {"UseIP", Value(false)}},
       false},
      {"an empty current with a voltage", {{"TransmitterCurrent", Value()}}, false},
      {"an empty station", {{"C2", Value()}}, false},
      {"an empty electrode coordinate", {{"P1X", Value()}}, false},
      {"an empty elevation", {{"P2Z", Value()}}, false},
      {"an empty plot point", {{"PlotPoint", Value()}}, false},
  };
  for (const OldRes3dRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    // A good reading elsewhere shows the export goes on past the bad one.
    reading({{"C1", Value(-40.0)}, {"C1X", Value(-40.0)}, {"UseIP", Value(false)}});
    OldRes3dColumns columns = c.columns;
    columns["UseIP"] = Value(false);
    const int32_t id = reading(columns);
    ASSERT_EQ(run(), OldRes3dSelection::Loaded) << ::testing::PrintToString(shown());
    EXPECT_TRUE(shown().empty());
    bool found = false;
    for (const OldRes3dLoadedReading& l : table().loaded) found = found || l.reading_id == id;
    EXPECT_EQ(found, c.loaded);
  }
}

TEST_F(OldRes3dSelectionTest, RemoteTransmitterTakesTheFirstElectrode) {
  test_options().coordinate_mode = 1;
  reading({{"SurveyType", Value(2)},
           {"C2", Value(-99999.0)},
           {"UseIP", Value(false)},
           {"Tx2Line", Value("Far")},
           {"Tx2LineNumber", Value(7.0)}});
  choices.condition.current_survey_type = 2;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).reading.C2, 0);
  EXPECT_EQ(at(1).reading.C2X, 5000) << "map positions";
  EXPECT_EQ(at(1).reading.Tx2Line, "Far") << "a real remote line stays";
  EXPECT_EQ(at(1).reading.MapC2X, 5010);

  db().Execute("UPDATE [Readings Data Table] SET C2 = 10");
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).reading.C2, 10) << "a real C2 stays";

  choices.ignore_fixed_electrodes = -1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  const OldRes3dReading& r = at(1).reading;
  EXPECT_EQ(r.C2, 0);
  EXPECT_EQ(r.Tx2Line, "100N");
  EXPECT_EQ(r.Tx2LineNumber, 100);
  EXPECT_EQ(r.MapC2X, 5000);
  EXPECT_EQ(r.MapC2Y, 7000);
}

// ---- Slot placement ------------------------------------------------------------------

TEST(OldRes3dSlotPlacement, LineNumbersStationsAndDepthsOrderTheSlots) {
  struct Case {
    const char* name;
    std::function<void(OldRes3dPlacementKeys&)> change;
    bool combined;
    int32_t position;  // of the new reading's slot
  };
  const Case cases[] = {
      {"the same keys", {}, true, 1},
      {"line 9.95 counts as 10", [](auto& k) { k.line_numbers[0] = 9.95; }, true, 1},
      {"line 10.05 comes after", [](auto& k) { k.line_numbers[0] = 10.05; }, false, 2},
      {"line 9.9 comes before", [](auto& k) { k.line_numbers[2] = 9.9; }, false, 1},
      {"a station 0.005 on counts as equal", [](auto& k) { k.C1 = 0.005; }, true, 1},
      {"a later station", [](auto& k) { k.P2 = 30.5; }, false, 2},
      {"a deeper C1 comes first", [](auto& k) { k.C1Depth = 5; }, false, 1},
      {"a shallower P1 comes after", [](auto& k) { k.P1Depth = -5; }, false, 2},
      {"a higher survey type comes after", [](auto& k) { k.survey_type = 2; }, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldRes3dReadingTable table;
    table.prepare(1);
    OldRes3dPlacementKeys keys;
    keys.survey_type = 1;
    keys.line_numbers = {10, 10, 10, 10};
    keys.C1 = 0, keys.C2 = 10, keys.P1 = 20, keys.P2 = 30;
    bool is_new = false;
    const int32_t first = place_old_res3d_reading(table, keys, true, is_new);
    table.slot(first).reading.SurveyType = 1;
    table.slot(first).reading.TxLineNumber = table.slot(first).reading.Tx2LineNumber = 10;
    table.slot(first).reading.RxLineNumber = table.slot(first).reading.Rx2LineNumber = 10;
    table.slot(first).reading.C2 = 10, table.slot(first).reading.P1 = 20;
    table.slot(first).reading.P2 = 30;
    if (c.change) c.change(keys);
    const int32_t k = place_old_res3d_reading(table, keys, true, is_new);
    EXPECT_EQ(!is_new, c.combined);
    EXPECT_EQ(table.slot_count(), c.combined ? 1 : 2);
    EXPECT_EQ(table.slot_at(c.position), k);
  }
}

TEST_F(OldRes3dSelectionTest, RepeatsAverageOrStandApartAndTheTableGrowsBy32) {
  test_options().output_average = 1;
  const int32_t first = reading({{"PrimaryVoltage", Value(100.0)}, {"UseIP", Value(false)}});
  // A station 0.005 on: loaded second, placed as the same station.
  const int32_t second = reading({{"PrimaryVoltage", Value(-300.0)},
                                  {"UseIP", Value(false)},
                                  {"ApparentResistivity", Value(50.0)},
                                  {"C1", Value(0.005)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().slot_count(), 1);
  EXPECT_EQ(at(1).voltage_count, 2);
  EXPECT_EQ(at(1).reading.PrimaryVoltage, 200) << "the mean of the absolute voltages";
  EXPECT_EQ(at(1).reading.ApparentResistivity, 75);
  EXPECT_EQ(table().resistivity_count, 1);
  test_options().res3d_vector_data = -1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).reading.PrimaryVoltage, -100) << "vector data keeps the signs";

  test_options().output_average = 0;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().slot_count(), 2);
  EXPECT_EQ(table().capacity(), 33) << "one plot point sized the table";
  ASSERT_EQ(table().loaded.size(), 2u);
  EXPECT_EQ(table().loaded[0].reading_id, first);
  EXPECT_EQ(table().loaded[1].reading_id, second);
  EXPECT_EQ(table().slot_at(1), table().loaded[1].slot) << "the later-loaded reading first";
}

TEST_F(OldRes3dSelectionTest, AnUnsetResistivityAddsNothingToTheMean) {
  test_options().output_average = 1;
  reading({{"ApparentResistivity", Value(120.0)}, {"UseIP", Value(false)}});
  reading({{"ApparentResistivity", Value(-9999.0)}, {"UseIP", Value(false)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().slot_count(), 1);
  EXPECT_EQ(at(1).resistivity_count, 1);
  EXPECT_EQ(at(1).reading.ApparentResistivity, 120);
}

TEST_F(OldRes3dSelectionTest, ReadingsAtOtherDepthsOfOneStationStayApart) {
  test_options().output_average = 1;
  reading({{"C1Depth", Value(5.0)}, {"UseIP", Value(false)}});
  reading({{"C1Depth", Value(10.0)}, {"UseIP", Value(false)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().slot_count(), 2);
  EXPECT_EQ(at(1).reading.C1Depth, 10);
  EXPECT_EQ(at(2).reading.C1Depth, 5);
}

// ---- Errors and chargeabilities ------------------------------------------------------

TEST_F(OldRes3dSelectionTest, ErrorEstimatesFollowTheDefinitions) {
  OutputErrorTerms& p = test_options().errors;
  p.res_error_method = 0, p.vp_error_percent = 5, p.vp_error_floor = 0.1f;
  p.res_error_percent = 10, p.res_error_floor = 1;
  p.mx_error_percent = 10, p.mx_error_floor = 0.5f;
  reading(output::testing::with_decay(
      20, {{"PrimaryVoltage", Value(100.0)}, {"TransmitterCurrent", Value(2.0)}}));
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.ApparentResistivityError), 2550);
  EXPECT_EQ(at(1).resistivity_error_count, 0);
  EXPECT_FALSE(at(1).res_write_back) << "a voltage error is never stored";
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.Mx), 20);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.MxError), 2.5f) << "|Mx| x % / 100 + floor";

  p.res_error_method = 1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.ApparentResistivityError), 11);
  EXPECT_EQ(at(1).resistivity_error_count, 1);

  db().Execute("UPDATE [Readings Data Table] SET ApparentResistivityError = 4, MxError = 1");
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).reading.ApparentResistivityError, 4);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.MxError), 1) << "the mean, no floor again";
  test_options().errors.ignore_database_errors = -1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.ApparentResistivityError), 11);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.MxError), 2.5f);
}

struct OldRes3dChargeabilityCase {
  const char* name;
  float mx;
  int32_t positive_only, average;
  int32_t count;  // chargeabilities summed
  bool ip;        // the slot takes it
};

TEST_F(OldRes3dSelectionTest, ChargeabilityComesFromTheDecay) {
  const OldRes3dChargeabilityCase cases[] = {
      {"positive", 12, 1, 0, 1, true},
      {"negative dropped", -5, 1, 0, 0, false},
      {"negative summed when averaging", -5, 1, 1, 1, false},
      {"negative allowed", -5, 0, 0, 1, true},
  };
  for (const OldRes3dChargeabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    // The stored Mx is not what is exported.
    reading(output::testing::with_decay(c.mx, {{"Mx", Value(77.0)}}));
    test_options().positive_mx_only = c.positive_only;
    test_options().output_average = c.average;
    ASSERT_EQ(run(), OldRes3dSelection::Loaded);
    EXPECT_EQ(at(1).chargeability_count, c.count);
    EXPECT_EQ(at(1).reading.UseIP != 0, c.ip);
    EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.Mx), c.ip ? c.mx : 999);
  }
  choices.resistivity_only = true;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).reading.Mx, 999) << "Resistivity Only";
  EXPECT_EQ(at(1).reading.UseIP, 0);
}

TEST_F(OldRes3dSelectionTest, FundamentalFrequencyDataTakesTheSecondResult) {
  processing::DecayMatrix m;
  m.resize(4);
  for (int32_t i = 1; i <= 4; ++i)
    for (int32_t col = 1; col <= 6; ++col) m.at(col, i) = -99999.0f;
  m.at(3, 2) = 7.0f;
  reading({{"DataType", Value(2)},
           {"ReadingData", Value(processing::encode_decay(m))},
           {"NumSamples", Value(4)},
           {"SamplesPerSecond", Value(0.0)},
           {"TimeWindows", Value(0)},
           {"EMC_apply", Value(0)}});
  choices.condition.current_data_type = 2;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).chargeability_count, 0) << "no phase chargeability";
  test_options().fundamental_cr_data = 1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(at(1).chargeability_count, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.Mx), 7);
}

// ---- Write-back ----------------------------------------------------------------------

TEST_F(OldRes3dSelectionTest, ErrorsAreStoredOnlyWhenAskedAfterTheFileInOneAuditedStep) {
  OutputErrorTerms& p = test_options().errors;
  p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
  test_options().output_average = 1;
  db::open_audit_recordset(survey());
  // The query orders by station, so the first row here loads first.
  const int32_t empty_first = reading({{"UseIP", Value(false)}});
  const int32_t measured = reading(
      {{"UseIP", Value(false)}, {"C1", Value(0.005)}, {"ApparentResistivityError", Value(2.0)}});
  const int32_t empty_after = reading({{"UseIP", Value(false)}, {"C1", Value(0.008)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().slot_count(), 1);
  EXPECT_EQ(at(1).reading.ApparentResistivityError, 2) << "the mean of the stored errors";
  EXPECT_EQ(stored(empty_first, "ApparentResistivityError"), -1) << "nothing before the file";
  EXPECT_TRUE(audit_rows().empty());

  EXPECT_EQ(write_back_old_res3d_errors(run_.table,
                                        run_.res3d.options.errors.ignore_database_errors != 0),
            1);
  EXPECT_EQ(stored(empty_first, "ApparentResistivityError"), 2);
  EXPECT_EQ(stored(measured, "ApparentResistivityError"), 2);
  EXPECT_EQ(stored(empty_after, "ApparentResistivityError"), -1)
      << "a stored error ends the filling of the slot";
  ASSERT_EQ(audit_rows().size(), 1u);
  EXPECT_EQ(audit_rows()[0].first, "Readings Data Table");

  // Ignoring the stored errors: the file uses the estimate, stored errors stay.
  db().Execute(
      "UPDATE [Readings Data Table] SET ApparentResistivityError = Null WHERE "
      "ReadingID <> ?",
      {Value(measured)});
  test_options().errors.ignore_database_errors = -1;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_FLOAT_EQ(static_cast<float>(at(1).reading.ApparentResistivityError), 6);
  EXPECT_EQ(write_back_old_res3d_errors(run_.table,
                                        run_.res3d.options.errors.ignore_database_errors != 0),
            2);
  EXPECT_EQ(stored(measured, "ApparentResistivityError"), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(stored(empty_first, "ApparentResistivityError")), 6);
  EXPECT_FLOAT_EQ(static_cast<float>(stored(empty_after, "ApparentResistivityError")), 6);
  EXPECT_EQ(audit_rows().size(), 2u);

  // A voltage error is never stored.
  db().Execute("UPDATE [Readings Data Table] SET ApparentResistivityError = Null");
  test_options().errors.res_error_method = 0;
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  EXPECT_EQ(write_back_old_res3d_errors(run_.table,
                                        run_.res3d.options.errors.ignore_database_errors != 0),
            0);
  EXPECT_EQ(stored(empty_first, "ApparentResistivityError"), -1);
  EXPECT_EQ(audit_rows().size(), 2u);
}

// The file's station order is not the order of the keys: each reading still takes its own
// slot's estimate.
TEST_F(OldRes3dSelectionTest, EachStoredErrorIsItsOwnSlotsWhateverOrderTheKeysTake) {
  OutputErrorTerms& p = test_options().errors;
  p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
  const int32_t east = reading({{"UseIP", Value(false)}});
  const int32_t west = reading({{"UseIP", Value(false)},
                                {"C1", Value(-40.0)},
                                {"C1X", Value(-40.0)},
                                {"ApparentResistivity", Value(200.0)}});
  ASSERT_EQ(run(), OldRes3dSelection::Loaded);
  ASSERT_EQ(table().loaded.size(), 2u);
  ASSERT_EQ(table().loaded[0].reading_id, west) << "the later key loads first";
  EXPECT_EQ(write_back_old_res3d_errors(run_.table,
                                        run_.res3d.options.errors.ignore_database_errors != 0),
            2);
  EXPECT_FLOAT_EQ(static_cast<float>(stored(east, "ApparentResistivityError")), 6);
  EXPECT_FLOAT_EQ(static_cast<float>(stored(west, "ApparentResistivityError")), 11);
}

// ---- Messages and geometry -----------------------------------------------------------

struct OldRes3dMessageCase {
  const char* name;
  OldRes3dColumns columns;
  bool resistivity_only;
  std::string message;
};

TEST_F(OldRes3dSelectionTest, MessagesEndTheSelection) {
  const OldRes3dMessageCase cases[] = {
      {"a plot point of 99999",
       {{"PlotPointX", Value(99999.0)}, {"UseIP", Value(false)}},
       false,
       std::string(kOldNoData) + chosen_readings_text(1, 0, 0) +
           "\n\nLeft out of the selection:\n1 reading without a plot point"},
      {"nothing passes the value test",
       {{"TransmitterCurrent", Value(-1.0)}},
       false,
       std::string(kOldNoData) + chosen_readings_text(1, 0, 0) +
           "\n\nLeft out of the file:\n1 reading with a current of 0 or less"},
      {"no voltage", {{"PrimaryVoltage", Value()}, {"UseIP", Value(false)}}, false, kOldNoValid},
      {"IP without resistivity, resistivity only",
       output::testing::with_decay(10, {{"ApparentResistivity", Value()}}), true, kOldNoValidRes},
  };
  for (const OldRes3dMessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(c.columns);
    choices.resistivity_only = c.resistivity_only;
    EXPECT_EQ(run(), OldRes3dSelection::Ended);
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
  }
  db().Execute("DELETE FROM [Readings Data Table]");
  reading({{"PlotPointX", Value(-99999.0)}, {"UseIP", Value(false)}});
  choices.resistivity_only = false;
  EXPECT_EQ(run(), OldRes3dSelection::Loaded) << "a plot point of -99999 passes";
}

TEST_F(OldRes3dSelectionTest, LineOrientationAndClipBorders) {
  for (const auto& [line, orientation] : {std::pair{"1200N", 1}, {"1200E", -1}}) {
    SCOPED_TRACE(line);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading({{"TxLine", Value(line)}, {"UseIP", Value(false)}});
    ASSERT_EQ(run(), OldRes3dSelection::Loaded);
    EXPECT_EQ(table().line_orientation, orientation);
  }
  // Electrodes at x 0 to 30, plot point at 15.
  test_options().clip_to_limits = test_options().clip_rx_electrodes = -1;
  choices.clip_min_x = 0, choices.clip_max_x = 30, choices.clip_min_y = -1, choices.clip_max_y = 1;
  EXPECT_EQ(run(), OldRes3dSelection::Loaded) << "electrodes on the border are inside";
  choices.clip_min_x = 15, choices.clip_max_x = 45;
  EXPECT_EQ(run(), OldRes3dSelection::Ended) << "a plot point on the border is outside";
  EXPECT_EQ(shown(),
            std::vector<std::string>{std::string(kOldNoData) + chosen_readings_text(1, 0, 0) +
                                     "\n\nLeft out of the selection:\n1 reading "
                                     "outside the clip limits"});
  choices.clip_min_x = 1, choices.clip_max_x = 45;
  EXPECT_EQ(run(), OldRes3dSelection::Ended) << "an electrode outside the window";
}

TEST_F(OldRes3dSelectionTest, DownholeElectrodesTakeTheirHoleAndRoundedDepth) {
  dbmaint::create_drillhole_collars_table();
  dbmaint::create_drillhole_electrodes_table();
  db().Execute(
      "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y) VALUES ('DH1', 1, "
      "500, 600)");
  for (const auto& [station, depth] : {std::pair{1.0, 12.5}, {2.0, 13.5}, {3.0, 20.0}, {4.0, 21.0}})
    db().Execute(
        "INSERT INTO [Drillhole Electrodes] (HoleID, HoleNumber, Station, Depth, X, Y) "
        "VALUES ('DH1', 1, ?, ?, 0, 0)",
        {Value(station), Value(depth)});
  db::open_table_recordset(survey(), survey().drillhole_collars,
                           "SELECT * FROM [Drillhole Collars]");
  test_options().crosshole_inversion = 1;
  OldRes3dColumns hole;
  for (const char* line : {"TxLine", "Tx2Line", "RxLine", "Rx2Line"}) hole[line] = Value("dh1");
  for (const char* number : {"TxLineNumber", "Tx2LineNumber", "RxLineNumber", "Rx2LineNumber"})
    hole[number] = Value(1.0);
  hole["C1"] = Value(1.0), hole["C2"] = Value(2.0), hole["P1"] = Value(3.0),
  hole["P2"] = Value(4.0);
  hole["UseIP"] = Value(false);
  reading(hole);
  ASSERT_EQ(run(), OldRes3dSelection::Loaded) << ::testing::PrintToString(shown());
  EXPECT_TRUE(run_.drillholes_loaded);
  const OldRes3dReading& r = at(1).reading;
  EXPECT_EQ(r.C1X, 500);
  EXPECT_EQ(r.C1Y, 600);
  EXPECT_EQ(r.C1Z, 12) << "12.5 rounds to even";
  EXPECT_EQ(r.C2Z, 14) << "13.5 rounds to even";

  db().Execute("UPDATE [Readings Data Table] SET P2 = 5");
  EXPECT_EQ(run(), OldRes3dSelection::Ended) << "an electrode without its hole row";
  EXPECT_EQ(shown(),
            std::vector<std::string>{std::string(kOldNoData) + chosen_readings_text(1, 0, 0) +
                                     "\n\nLeft out of the file:\n1 reading " +
                                     std::string(kLeftWithoutHolePosition)});
}

}  // namespace
}  // namespace orvex::output
