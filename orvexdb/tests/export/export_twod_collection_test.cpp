// The collection of a 2-D export's line pair: which readings are taken, where their
// electrodes stand, how repeats merge and are ordered, the pair's smallest dipole, the
// crosshole section and the means and errors.
#include "twod_export_test_support.h"
#include "press_options_test_support.h"

#include "export/reading_columns.h"
#include "export/twod/res2d/res2d_export.h"

#include "base/text.h"
#include "db/survey_recordsets.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/optional_tables.h"
#include "progress/recording_progress.h"

#include <functional>
#include <memory>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using twod_testing::TwoDColumns;
using twod_testing::TwoDExportTest;

class TwoDCollectionTest : public TwoDExportTest {};

// ---- Placement and merging --------------------------------------------------------------

TEST_F(TwoDCollectionTest, RepeatsMergeWhenAveragingAndStandInOrderOtherwise) {
  test_options().output_average = 1;
  reading(0, {{"PrimaryVoltage", Value(100.0)}, {"TransmitterCurrent", Value(1000.0)}});
  reading(0, {{"PrimaryVoltage", Value(-300.0)}, {"TransmitterCurrent", Value(500.0)}});
  collect();
  ASSERT_EQ(record_count(), 1);
  EXPECT_EQ(line_.accepted_count, 2);
  average_line_records(records_, line_, test_options());
  EXPECT_EQ(placed(1).VpCount, 2);
  EXPECT_DOUBLE_EQ(placed(1).Vp, 200);
  EXPECT_FLOAT_EQ(placed(1).Current, 750);

  // Without averaging a repeat goes before the record it repeats: a, b, c give b, c, a.
  db().Execute("DELETE FROM [Readings Data Table]");
  test_options().output_average = 0;
  for (double vp : {1.0, 2.0, 3.0}) reading(0, {{"PrimaryVoltage", Value(vp)}});
  collect();
  ASSERT_EQ(record_count(), 3);
  EXPECT_EQ(placed(1).Vp, 2);
  EXPECT_EQ(placed(2).Vp, 3);
  EXPECT_EQ(placed(3).Vp, 1);
}

TEST_F(TwoDCollectionTest, TheStationToleranceLiesBelowARecordOnly) {
  struct Case {
    double first, second;
    int32_t records;
    double first_placed_c1;
  };
  const Case cases[] = {
      {0, -0.005, 1, -0.005},  // 0.005 below the record: the same one, the newest stations
      {0, 0.005, 2, 0},        // 0.005 above: after it
      {-0.005, 0, 2, -0.005},  // so the order of arrival decides
      {0, -0.02, 2, -0.02},    // beyond the tolerance: before it
  };
  test_options().output_average = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(c.first);
    reading(c.second);
    collect();
    EXPECT_EQ(record_count(), c.records);
    EXPECT_DOUBLE_EQ(placed(1).C1, c.first_placed_c1);
  }
}

// A station just below another record's, after records placed without one: the
// readings before and after it keep the order of the walk back from the last record,
// where a merged record has the stations of its last reading.
TEST_F(TwoDCollectionTest, AStationJustBelowARecordAmongOthersKeepsTheWalksOrder) {
  struct Case {
    int32_t average;
    std::vector<double> placed_c1;
    std::vector<double> placed_vp;  // the voltages summed: reading i has i
  };
  const Case cases[] = {
      {1, {0, 9.995, 10, 15, 20}, {1, 2 + 4, 6, 5, 3}},
      {0, {0, 9.995, 10, 10, 15, 20}, {1, 4, 6, 2, 5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.average);
    db().Execute("DELETE FROM [Readings Data Table]");
    test_options().output_average = c.average;
    const double c1s[] = {0, 10, 20, 9.995, 15, 10};
    for (int i = 0; i < 6; ++i) reading(c1s[i], {{"PrimaryVoltage", Value(i + 1.0)}});
    collect();
    ASSERT_EQ(record_count(), static_cast<int32_t>(c.placed_c1.size()));
    for (int32_t i = 1; i <= record_count(); ++i) {
      EXPECT_DOUBLE_EQ(placed(i).C1, c.placed_c1[static_cast<std::size_t>(i - 1)]) << i;
      EXPECT_DOUBLE_EQ(placed(i).Vp, c.placed_vp[static_cast<std::size_t>(i - 1)]) << i;
    }
  }
}

TEST_F(TwoDCollectionTest, ElectrodeOrderIsC1ThenC2ThenP1ThenP2) {
  reading(50);
  reading(0, {{"P1", Value(75.0)}, {"P2", Value(100.0)}});
  reading(0);
  reading(25);
  collect();
  ASSERT_EQ(record_count(), 4);
  const double expected[][2] = {{0, 50}, {0, 75}, {25, 75}, {50, 100}};
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(placed(i).C1, expected[i - 1][0]) << i;
    EXPECT_EQ(placed(i).P1, expected[i - 1][1]) << i;
  }
}

// ---- Rows left out and positions --------------------------------------------------------

TEST_F(TwoDCollectionTest, RowsFailingTheirTestsAreNotTaken) {
  struct Case {
    const char* name;
    TwoDColumns columns;
    int32_t accepted;
  };
  const Case cases[] = {
      {"no current", {{"TransmitterCurrent", Value(0.0)}}, 0},
      {"resistivity unset, voltage valid", {{"ApparentResistivity", Value(-9999.0)}}, 1},
      {"both unset",
       {{"ApparentResistivity", Value(-9999.0)}, {"PrimaryVoltage", Value(-9999.0)}},
       0},
      {"Null current, no voltage",
       {{"TransmitterCurrent", Value()}, {"PrimaryVoltage", Value()}},
       1},
      {"reading not used", {{"UseReading", Value(false)}}, 0},
      {"neither resistivity nor IP used", {{"UseRes", Value(false)}}, 0},
      // C1 and C2 symmetric about the receivers: no geometric term.
      {"no geometry",
       {{"C1X", Value(0.0)},
        {"C2X", Value(100.0)},
        {"P1X", Value(50.0)},
        {"P2X", Value(50.0)},
        {"P1Y", Value(110.0)},
        {"P2Y", Value(90.0)}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(0, c.columns);
    collect();
    EXPECT_EQ(line_.accepted_count, c.accepted);
    EXPECT_EQ(record_count(), c.accepted);
  }
}

TEST_F(TwoDCollectionTest, PositionsFollowThePoleRulesTheLineAndTheMoveMode) {
  struct Electrodes {
    double c1, c1x, c1y, c2, c2x, p1, p2, p2x;
  };
  struct Case {
    const char* name;
    std::function<void()> options;
    const char* line;
    double line_number;
    TwoDColumns columns;
    Electrodes expected;
  };
  const double unset = -1.0e32;
  const Case cases[] = {
      {"pole-dipole, remote C2",
       [] { test_choices().condition.current_survey_type = 2; },
       "100N",
       100,
       {{"SurveyType", Value(2)}, {"C2", Value(-99999.0)}, {"C2X", Value(-99999.0)}},
       {0, 0, 100, 0, 0, 50, 75, 75}},
      {"pole-dipole, fixed electrodes ignored",
       [] {
         test_choices().condition.current_survey_type = 2;
         test_choices().ignore_fixed_electrodes = -1;
       },
       "100N",
       100,
       {{"SurveyType", Value(2)}},
       {0, 0, 100, 0, 0, 50, 75, 75}},
      {"dipole-pole, remote P2",
       [] { test_choices().condition.current_survey_type = 8; },
       "100N",
       100,
       {{"SurveyType", Value(8)}, {"P2", Value(-99999.0)}},
       {0, 0, 100, 25, 25, 50, 50, 50}},
      {"unset C1X on a north line",
       [] {},
       "100N",
       100,
       {{"C1X", Value(unset)}},
       {0, 0, 100, 25, 25, 50, 75, 75}},
      {"unset C1X and C1Y on an east line",
       [] {},
       "100E",
       100,
       {{"C1X", Value(unset)}, {"C1Y", Value(unset)}, {"C1", Value(10.0)}},
       {10, 100, 10, 25, 25, 50, 75, 75}},
      {"lower-case north",
       [] {},
       "100n",
       100,
       {{"C1X", Value(unset)}, {"C1", Value(10.0)}},
       {10, 10, 100, 25, 25, 50, 75, 75}},
      {"lower-case east",
       [] {},
       "100e",
       100,
       {{"C1Y", Value(unset)}, {"C1", Value(10.0)}},
       {10, 0, 10, 25, 25, 50, 75, 75}},
      {"stations moved to the nearest 5, halves to even",
       [] { test_options().move_electrodes = 2; },
       "100N",
       100,
       {{"C1", Value(12.5)}, {"C2", Value(17.5)}},
       {10, 0, 100, 20, 25, 50, 75, 75}},
      {"transmitter and receiver swapped",
       [] { test_options().errors.ubc_swap_electrodes = -1; },
       "100N",
       100,
       {},
       {50, 50, 100, 75, 75, 0, 25, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reset_output_window_state();
    reset_press_options_test();
    test_choices().condition.current_survey_type = 1;
    test_options().x_rounding = 5;
    c.options();
    reading(0, c.columns);
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    tx_line = rx_line = c.line;
    collect_line_readings(records_, line_, rs, tx_line, rx_line, c.line_number, test_choices(),
                          test_options());
    ASSERT_EQ(record_count(), 1);
    const OutputReadingRecord& r = placed(1);
    EXPECT_EQ(r.C1, c.expected.c1);
    EXPECT_EQ(r.C1X, c.expected.c1x);
    EXPECT_EQ(r.C1Y, c.expected.c1y);
    EXPECT_EQ(r.C2, c.expected.c2);
    EXPECT_EQ(r.C2X, c.expected.c2x);
    EXPECT_EQ(r.P1, c.expected.p1);
    EXPECT_EQ(r.P2, c.expected.p2);
    EXPECT_EQ(r.P2X, c.expected.p2x);
  }
}

TEST_F(TwoDCollectionTest, MovesRoundElevationsAndSwapReadsDepthsCrosswise) {
  test_options().move_electrodes = 3;
  test_options().elevation_rounding = 2;
  test_options().errors.ubc_swap_electrodes = -1;
  reading(0, {{"C1Z", Value(101.0)},
              {"P1Z", Value(103.2)},
              {"C1", Value(12.5)},
              {"C1Depth", Value(4.0)},
              {"P1Depth", Value(9.0)}});
  collect();
  ASSERT_EQ(record_count(), 1);
  // Mode 3 leaves the stations; 103.2 is 51.6 steps of 2, 101 is 50.5 (to the even 50).
  EXPECT_EQ(placed(1).C1, 50);
  EXPECT_EQ(placed(1).P1, 12.5);
  EXPECT_EQ(placed(1).C1Z, 104);
  EXPECT_EQ(placed(1).P1Z, 100);
}

// ---- Smallest dipole ----------------------------------------------------------------

TEST_F(TwoDCollectionTest, TheSmallestDipoleStartsAtTheFirstRowAndFalls) {
  struct Case {
    int32_t survey_type;
    TwoDColumns first, second;
    double start, collected;
  };
  const Case cases[] = {
      // Pole-pole: |P1 - C2| of the stored stations; 0 starts at 5000 and never lowers.
      {5,
       {{"SurveyType", Value(5)}, {"P1", Value(25.0)}, {"C2", Value(25.0)}},
       {{"SurveyType", Value(5)}, {"P1", Value(40.0)}, {"C2", Value(10.0)}},
       5000,
       30},
      {8,
       {{"SurveyType", Value(8)}, {"TxDipole", Value(50.0)}},
       {{"SurveyType", Value(8)}, {"TxDipole", Value(20.0)}},
       50,
       20},
      {1, {{"RxDipole", Value(40.0)}}, {{"RxDipole", Value(10.0)}}, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.survey_type);
    db().Execute("DELETE FROM [Readings Data Table]");
    test_choices().condition.current_survey_type = c.survey_type;
    reading(0, c.first);
    reading(100, c.second);
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
    line_.min_dipole = starting_min_dipole(rs, c.survey_type);
    EXPECT_EQ(line_.min_dipole, c.start);
    tx_line = rx_line = "100N";
    collect_line_readings(records_, line_, rs, tx_line, rx_line, 100, test_choices(),
                          test_options());
    EXPECT_EQ(line_.min_dipole, c.collected);
  }
}

// ---- Means and errors -----------------------------------------------------------------

TEST_F(TwoDCollectionTest, MeansErrorsAndUseFlags) {
  struct Case {
    const char* name;
    std::function<void()> options;
    std::vector<TwoDColumns> readings;
    int16_t use_reading, use_res, use_ip;
    double res_error;
    int32_t res_error_count;
    double ip_error;
  };
  const Case cases[] = {
      {"stored errors 2 and 4",
       [] { test_options().output_average = 1; },
       {{{"ApparentResistivityError", Value(2.0)}}, {{"ApparentResistivityError", Value(4.0)}}},
       -1,
       -1,
       0,
       3,
       2,
       1},
      // The voltage rule in mV over mA: (100 x 5 % + 1) / 1000 x 1000.
      {"voltage rule",
       [] { test_options().errors.ignore_database_errors = -1; },
       {{{"ApparentResistivityError", Value(2.0)}}},
       -1,
       -1,
       0,
       6,
       0,
       1},
      {"resistivity rule",
       [] { test_options().errors.res_error_method = 1; },
       {{{"ApparentResistivity", Value(200.0)}}},
       -1,
       -1,
       0,
       11,
       1,
       1},
      {"stored IP error as it is stored",
       [] {},
       {with_ip(10, {{"MxError", Value(0.5)}})},
       -1,
       -1,
       -1,
       6,
       0,
       0.5},
      {"IP error from the percentage", [] {}, {with_ip(10)}, -1, -1, -1, 6, 0, 1.5},
      {"no voltage", [] {}, {{{"PrimaryVoltage", Value()}}}, 0, 0, 0, 0, 0, 0},
      {"negative IP, all IP kept", [] {}, {with_ip(-5)}, -1, -1, -1, 6, 0, 1.25},
      {"negative IP averaged with positive only",
       [] {
         test_options().positive_mx_only = 1;
         test_options().output_average = 1;
       },
       {with_ip(-5)},
       -1,
       -1,
       0,
       6,
       0,
       1.25},
      {"negative IP left out with positive only",
       [] { test_options().positive_mx_only = 1; },
       {with_ip(-5)},
       -1,
       -1,
       0,
       6,
       0,
       1},
  };
  // The fixture's error terms, which every case starts from.
  const OutputErrorTerms terms = test_options().errors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reset_output_window_state();
    reset_press_options_test();
    test_options().errors = terms;
    test_options().errors.res_error_method = 0;
    c.options();
    for (const TwoDColumns& columns : c.readings) reading(0, columns);
    collect();
    average_line_records(records_, line_, test_options());
    ASSERT_EQ(record_count(), 1);
    const OutputReadingRecord& r = placed(1);
    EXPECT_EQ(r.UseReading, c.use_reading);
    EXPECT_EQ(r.UseRes, c.use_res);
    EXPECT_EQ(r.UseIP, c.use_ip);
    EXPECT_DOUBLE_EQ(r.ResError, c.res_error);
    EXPECT_EQ(r.ResErrorCount, c.res_error_count);
    if (c.use_reading) {
      EXPECT_DOUBLE_EQ(r.MxError, c.ip_error);
    }
  }
}

// An unset resistivity beside a valid voltage is no value: no writer's mean takes it.
TEST_F(TwoDCollectionTest, AnUnsetResistivityAddsNothingToAMean) {
  struct Case {
    const char* name;
    const LineCollectionVariant* variant;
  };
  const Case cases[] = {{"UBC DAVO2Z", &ubc2d_collection}, {"Res2dinv", &res2d_collection}};
  test_options().output_average = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(0, {{"ApparentResistivity", Value(120.0)}});
    reading(0, {{"ApparentResistivity", Value(-9999.0)}});
    reading(25, {{"ApparentResistivity", Value(-9999.0)}});
    collect(*c.variant);
    average_line_records(records_, line_, test_options(), *c.variant);
    ASSERT_EQ(record_count(), 2);
    EXPECT_EQ(placed(1).ResCount, 1);
    EXPECT_DOUBLE_EQ(placed(1).Resistivity, 120);
    EXPECT_EQ(placed(1).VpCount, 2);
    // A record with no resistivity but the unset one has none to write.
    EXPECT_EQ(placed(2).ResCount, 0);
    EXPECT_EQ(placed(2).UseRes, 0);
  }
}

TEST_F(TwoDCollectionTest, AnUnprocessableDecayGivesNoIp) {
  // A decay blob shorter than its sample count cannot be processed.
  TwoDColumns damaged = with_ip(10);
  damaged["ReadingData"] = Value(kestrine::dao::Bytes{1, 2, 3});
  reading(0, damaged);
  collect();
  ASSERT_EQ(record_count(), 1);
  EXPECT_EQ(placed(1).IPCount, 0);
}

TEST_F(TwoDCollectionTest, LineDataTestAndTheFinalCountShown) {
  auto progress = std::make_shared<kestrine::progress::RecordingProgress>();
  const auto previous = kestrine::progress::install_progress(progress);
  reading(0, with_ip(10, {{"UseRes", Value(false)}}));
  reading(25, with_ip(12, {{"UseRes", Value(false)}}));
  collect();
  kestrine::progress::install_progress(previous);
  ASSERT_FALSE(progress->texts().empty());
  EXPECT_EQ(progress->texts().back(), "2");
  EXPECT_TRUE(line_has_data(records_, line_, false));
  EXPECT_EQ(line_.ip_record_count, 2);
  EXPECT_EQ(line_.res_record_count, 0);
  EXPECT_FALSE(line_has_data(records_, line_, true)) << "Resistivity Only without a resistivity";
}

TEST_F(TwoDCollectionTest, ElevationsOfTheElectrodesAreGatheredOnRequest) {
  test_options().use_elevations = 1;
  reading(0, {{"C1Z", Value(101.0)},
              {"C2Z", Value(-1.0e32)},
              {"P1Z", Value(102.0)},
              {"P2Z", Value(103.0)}});
  collect();
  const OutputElevationList& e = records_.output_elevations;
  ASSERT_EQ(e.count, 3);
  EXPECT_EQ(e.rows[0][2], 101);
  EXPECT_EQ(e.rows[2][2], 103);
}

// The message names the reading at fault, not the first of the line, so a crew can mend it.
TEST_F(TwoDCollectionTest, ANullWhereANumberIsNeededEndsTheCollectionNamingTheReading) {
  for (const char* column : {"TransmitterCurrent", "C1", "P2X", "RxDipole"}) {
    SCOPED_TRACE(column);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(0);
    const int32_t id = reading(100, {{column, Value()}});
    std::string message;
    try {
      collect();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "Reading " + std::to_string(id) +
                           " (Rx line 100N, Tx line 100N) has no value in " + column);
  }
}

// ---- Crosshole section ----------------------------------------------------------------

class TwoDCrossholeTest : public TwoDExportTest {
 protected:
  void SetUp() override {
    TwoDExportTest::SetUp();
    dbmaint::create_drillhole_collars_table();
    // Collars 23 m and 52 m from hole 1; the highest collar is at 110.
    const char* rows[] = {"('1', 1, 0, 0, 100)", "('2', 2, 23, 0, 110)", "('3', 3, 52, 0, 100)"};
    for (const char* row : rows)
      db().Execute(std::string("INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) "
                               "VALUES ") +
                   row);
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
    line_.downhole_electrodes_in_use = true;
  }
  void load() { dbmaint::load_drillhole_list(0); }
  TwoDColumns hole_row(const char* tx, const char* rx, TwoDColumns more = {}) {
    more["TxLine"] = Value(tx);
    more["RxLine"] = Value(rx);
    const double stations[] = {10, 20, 10, 20};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      if (!more.count(names[i])) more[names[i]] = Value(stations[i]);
      const std::string depth = std::string(names[i]) + "Depth";
      if (!more.count(depth)) more[depth] = more[names[i]];
    }
    return more;
  }
};

TEST_F(TwoDCrossholeTest, ElectrodesStandInASectionBetweenTheHoles) {
  reading(0, hole_row("1", "2"));
  reading(0,
          hole_row("1", "2",
                   {{"Tx2Line", Value("3")}, {"Tx2LineNumber", Value(3.0)}, {"C2", Value(30.0)}}));
  load();
  collect();
  ASSERT_EQ(record_count(), 2);
  EXPECT_EQ(tx_line, "1");
  EXPECT_EQ(rx_line, "2");
  const OutputReadingRecord& same = placed(1);
  EXPECT_EQ(same.C1X, 0);
  EXPECT_EQ(same.C2X, 0);
  EXPECT_EQ(same.P1X, 25);
  EXPECT_EQ(same.P2X, 25);
  EXPECT_EQ(same.C1Y, 0);
  EXPECT_EQ(same.C1Z, 100 - 10 - 110);
  EXPECT_EQ(same.P1Z, 110 - 10 - 110);
  // A second transmitter in hole 3: C2 at that hole's rounded distance from hole 1.
  const OutputReadingRecord& third = placed(2);
  EXPECT_EQ(third.C2X, 50);
  EXPECT_EQ(third.C2Z, 100 - 30 - 110);
  EXPECT_EQ(dbmaint::location_state().drillholes.UsedHoleCount, 3);
  EXPECT_EQ(dbmaint::location_state().drillholes.MaxHoleSeparation, 25);
}

TEST_F(TwoDCrossholeTest, ADroppedRowStillMarksItsHolesAndAnUnknownHoleFails) {
  // C1 and C2 symmetric about the receivers (hole 2 at 25, hole 3 at 50): no term.
  reading(0, hole_row("1", "2",
                      {{"Tx2Line", Value("3")},
                       {"Tx2LineNumber", Value(3.0)},
                       {"C1Depth", Value(0.0)},
                       {"C2Depth", Value(0.0)},
                       {"P1Depth", Value(10.0)},
                       {"P2Depth", Value(20.0)}}));
  load();
  collect();
  EXPECT_EQ(record_count(), 0);
  EXPECT_EQ(dbmaint::location_state().drillholes.UsedHoleCount, 3);

  db().Execute("DELETE FROM [Readings Data Table]");
  reading(0, hole_row("1", "9"));
  reading(0, hole_row("1", "2"));
  load();
  EXPECT_THROW(collect(), std::runtime_error);
}

// The walks read every column through its position, found once: each reaches the field
// of its own name, and a recordset without the column raises the lookup's own error.
TEST_F(TwoDCollectionTest, EachReadingColumnReachesTheFieldOfItsName) {
  reading(0);
  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
  ReadingColumns columns(rs);
  for (int c = 0; c < static_cast<int>(ReadingColumn::Count); ++c) {
    const auto column = static_cast<ReadingColumn>(c);
    EXPECT_EQ(kestrine::base::ascii_lower(columns.field(column).name()),
              kestrine::base::ascii_lower(column_name(column)));
  }
  EXPECT_EQ(columns.field(electrode(ReadingColumn::MapY, 3)).name(), "MapP2Y");

  auto narrow = db().OpenRecordset("SELECT ReadingID, C1 FROM [Readings Data Table]");
  ReadingColumns few(narrow);
  EXPECT_EQ(few.number(ReadingColumn::C1), 0);
  std::string lookup_error, column_error;
  try {
    (void)narrow.Fields("P2X");
  } catch (const std::exception& e) {
    lookup_error = e.what();
  }
  try {
    (void)few.field(ReadingColumn::P2X);
  } catch (const std::exception& e) {
    column_error = e.what();
  }
  EXPECT_FALSE(column_error.empty());
  EXPECT_EQ(column_error, lookup_error);
}

}  // namespace
}  // namespace orvex::output
