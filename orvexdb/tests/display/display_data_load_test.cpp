// Loading the display readings of the selection: the query, the records with their null
// rules, the cells, the axis extents, the write-back and the window sets.
#include "../support/node_display_test_support.h"

#include "base/background_work.h"
#include "db/db_helpers.h"
#include "db/readings/geometric_factor.h"
#include "db/null_values.h"
#include "display/readings/display_load.h"
#include "display/readings/display_reading_row.h"
#include "processing/decay/decay_matrix.h"
#include "processing/window_sets/time_window_set.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::display::testing {
namespace {

class DataLoadTest : public NodeDisplayTest {
 protected:
  // Widths 1 unless given.
  int32_t add_window_set(const std::string& name, std::vector<float> centres, float mx_start = 0,
                         std::vector<float> widths = {}) {
    const int32_t n = static_cast<int32_t>(centres.size());
    if (widths.empty()) widths.assign(centres.size(), 1.0f);
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, NumWindows, MxStart, MxEnd, Windows, Widths) "
        "VALUES (?, ?, ?, 0, ?, ?)",
        {Value(name), Value(n), Value(mx_start), Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(widths))});
    auto rs = db().OpenRecordset("SELECT MAX(ID) AS M FROM [Output Time Windows]");
    return rs.Fields("M").value().as_long();
  }
  // The stored decay of three windows, value v of window w being 10 v + w.
  static kestrine::dao::Bytes three_window_decay() {
    db::DecayMatrix decay;
    decay.resize(3);
    for (int v = 1; v <= 6; ++v)
      for (int32_t w = 1; w <= 3; ++w) decay.at(v, w) = static_cast<float>(v * 10 + w);
    return processing::encode_decay(decay);
  }
  const db::ReadingValues& reading_of(int32_t i) {
    return v().display_readings.at(static_cast<size_t>(i));
  }
};

TEST_F(DataLoadTest, TheQueryOrdersTheReadingsAndAssignsTheirCells) {
  const int32_t owner = lines_[0];
  display_reading(
      owner,
      {{"PlotPoint", Value(0.375)}, {"PseudoDepth", Value(2.75)}, {"ReadingDateTime", Value(2.0)}});
  display_reading(
      owner,
      {{"PlotPoint", Value(0.125)}, {"PseudoDepth", Value(2.25)}, {"ReadingDateTime", Value(1.0)}});
  display_reading(
      owner,
      {{"PlotPoint", Value(0.125)}, {"PseudoDepth", Value(2.25)}, {"ReadingDateTime", Value(0.5)}});
  show(3);
  for (auto& panel : panels_) panel.calls.clear();
  load_display_data(redraw_);
  EXPECT_EQ(sql(),
            "Select * FROM [CurReading] WHERE SurveyType = 1 AND DataType = 1 AND RxLine = '100N' "
            "AND TxLine = '100N' ORDER BY PseudoDepth,PlotPoint,ReadingDateTime;");
  ASSERT_EQ(v().display_reading_count, 3);
  EXPECT_EQ(c().Text_data_count, "3");
  EXPECT_EQ(v().display_plot_points, (std::vector<double>{0, 0.12, 0.38}));
  EXPECT_EQ(v().display_levels, (std::vector<double>{0, 2.2, 2.8}));
  EXPECT_EQ(reading_of(1).ReadingDateTime, 0.5);
  EXPECT_EQ(reading_of(2).ReadingDateTime, 1.0);
  EXPECT_EQ(reading_of(3).PseudoDepth, 2.8);
  EXPECT_EQ(reading_of(3).PlotPoint, 0.375) << "the stored plot point keeps its value";
  EXPECT_EQ(v().reading_cell[1][1], 1);
  EXPECT_EQ(v().reading_cell[1][2], 1);
  EXPECT_EQ(v().reading_cell[3][1], 2);
  EXPECT_EQ(v().reading_cell[3][2], 2);
  EXPECT_EQ(panels_[0].count("scale"), 1);
  EXPECT_EQ(panels_[1].count("scale"), 1);

  // CSEM orders by component and ends without the semicolon.
  v().display_survey_type = 10;
  load_display_data(redraw_);
  EXPECT_EQ(sql(),
            "Select * FROM [CurReading] WHERE SurveyType = 10 AND DataType = 1 AND RxLine = "
            "'100N' AND TxLine = '100N' ORDER BY PseudoDepth,PlotPoint,Component");
}

// The readings are placed as the working copy's recordset orders them, row for row (its
// edits go by position): ties in the ordering columns follow the stored order, rows the
// selection leaves out take no place, and the current windows are those of the last set
// in display order, whatever order the rows are stored in.
TEST_F(DataLoadTest, EachReadingStandsWhereTheCopysRecordsetHasItsRow) {
  const int32_t a = add_window_set("A", {1, 2, 3});
  const int32_t b = add_window_set("B", {5, 6, 7, 8});
  const int32_t owner = lines_[0];
  const struct {
    double pseudo_depth, plot_point, time;
    int32_t set;
    const char* rx_line;
  } rows[] = {
      {20, 100, 1, a, "100N"}, {10, 110, 1, a, "100N"}, {10, 100, 2, b, "100N"},
      {10, 100, 2, a, "100N"}, {10, 100, 2, b, "300N"}, {20, 100, 1, a, "100N"},
      {10, 100, 1, a, "100N"}, {20, 110, 3, b, "100N"}, {20, 100, 1, a, "100N"},
  };
  for (const auto& r : rows)
    display_reading(owner, {{"PseudoDepth", Value(r.pseudo_depth)},
                            {"PlotPoint", Value(r.plot_point)},
                            {"ReadingDateTime", Value(r.time)},
                            {"TimeWindows", Value(r.set)},
                            {"RxLine", Value(r.rx_line)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 8) << "the reading on line 300N is not selected";
  kestrine::dao::Recordset& copy = db::current_reading_dataset().recordset;
  int32_t i = 1;
  for (copy.MoveFirst(); !copy.IsEOF(); copy.MoveNext(), ++i) {
    ASSERT_LE(i, 8);
    EXPECT_EQ(reading_of(i).ReadingID, copy.Fields("ReadingID").value().as_long()) << i;
  }
  EXPECT_EQ(i, 9);
  EXPECT_EQ(reading_of(1).ReadingDateTime, 1);
  EXPECT_EQ(reading_of(2).TimeWindowsName, "B") << "of two tied rows the first stored comes first";
  EXPECT_EQ(reading_of(3).TimeWindowsName, "A");
  EXPECT_EQ(v().current_window_count, 4) << "the last reading shown is of set B";
  EXPECT_EQ(v().current_window_centres, (std::vector<float>{0, 5, 6, 7, 8}));
}

TEST_F(DataLoadTest, NullColumnsTakeTheirRules) {
  const int32_t owner = lines_[0];
  display_reading(owner, {{"ApparentResistivity", Value()},
                          {"PrimaryVoltage", Value()},
                          {"Mx", Value()},
                          {"DetrendMethod", Value()},
                          {"TelluricMethod", Value()},
                          {"Tau", Value()},
                          {"DataMask", Value()},
                          {"Component", Value()},
                          {"MapC1X", Value()},
                          {"MapC2X", Value(7.0)},
                          {"MxStart", Value(5.0f)},
                          {"MxEnd", Value(5.0f)},
                          {"GeometricFactor", Value()},
                          {"C1X", Value(0.0)},
                          {"C2X", Value(30.0)},
                          {"P1X", Value(10.0)},
                          {"P2X", Value(20.0)},
                          {"C1Y", Value(0.0)},
                          {"C2Y", Value(0.0)},
                          {"P1Y", Value(0.0)},
                          {"P2Y", Value(0.0)},
                          {"C1Depth", Value(0.0)},
                          {"C2Depth", Value(0.0)},
                          {"P1Depth", Value(0.0)},
                          {"P2Depth", Value(0.0)},
                          {"TxLine", Value()},
                          {"C1", Value()},
                          {"PlotPoint", Value(100.0)}});
  display_reading(owner, {{"ApparentResistivity", Value(100.0)},
                          {"ApparentResistivityModel", Value(110.0)},
                          {"ApparentResistivityError", Value(5.0)},
                          {"Mx", Value(-9995.0)},
                          {"MxModel", Value(3.0)},
                          {"MxError", Value(1.0)},
                          {"PlotPoint", Value(110.0)},
                          {"MxStart", Value(100.0f)},
                          {"MxEnd", Value(900.0f)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 2);
  const db::ReadingValues& r = reading_of(1);
  EXPECT_EQ(r.ApparentResistivity, -9999);
  EXPECT_EQ(r.PrimaryVoltage, -9999);
  EXPECT_EQ(r.Mx, -9999);
  EXPECT_EQ(r.DetrendMethod, -1);
  EXPECT_EQ(r.TelluricMethod, -1);
  EXPECT_EQ(r.Tau, 0);
  EXPECT_EQ(r.TauMultiplier, 1);
  EXPECT_EQ(r.TauOffset, 0);
  EXPECT_EQ(r.DataMask, 0);
  EXPECT_EQ(r.Component, "");
  EXPECT_EQ(r.MapC2X, 0) << "a Null MapC1X leaves all eight map fields at 0";
  EXPECT_EQ(r.MxStart, 590);
  EXPECT_EQ(r.MxEnd, 1450);
  EXPECT_NEAR(r.GeometricFactor,
              db::calculate_geometric_factor(10, 0, 0, 20, 0, 0, 0, 0, 0, 30, 0, 0), 1e-9);
  // Columns without a rule of their own do not stop the load.
  EXPECT_EQ(r.TxLine, "");
  EXPECT_EQ(r.C1, db::kNullValue);
  EXPECT_EQ(r.ResistivityResidual, -9999);
  const db::ReadingValues& q = reading_of(2);
  EXPECT_EQ(q.ResistivityResidual, 10);
  EXPECT_EQ(q.ResistivityMisfit, 2);
  EXPECT_EQ(q.MxResidual, -9999) << "an observed value at -9990 or below has no misfit";
  EXPECT_EQ(q.MxMisfit, -9999);
  EXPECT_EQ(q.MxStart, 100);
  EXPECT_EQ(q.MxEnd, 900);
}

// A large load reads its rows in parts, each in parallel on a connection of its own:
// every reading stands where one pass puts it, with its values, decay, cell and windows. A
// copy stored by another key than its counter, and a connection that holds rows it has
// not committed, read them in one pass.
TEST_F(DataLoadTest, ReadInPartsEachReadingStandsWhereOnePassPutsIt) {
  const int32_t a = add_window_set("A", {1, 2, 3});
  const int32_t b = add_window_set("B", {5, 6, 7, 8});
  db::DecayMatrix decay;
  decay.resize(3);
  for (int v = 1; v <= 6; ++v)
    for (int32_t w = 1; w <= 3; ++w) decay.at(v, w) = static_cast<float>(v * 10 + w);
  const kestrine::dao::Bytes blob = processing::encode_decay(decay);
  const int32_t owner = lines_[0];
  for (int32_t k = 0; k < 13; ++k)
    display_reading(owner, {{"PseudoDepth", Value(10.0 * (1 + k % 3))},
                            {"PlotPoint", Value(100.0 + 10 * ((k * 7) % 5))},
                            {"ReadingDateTime", Value(1.0 + k % 2)},
                            {"Mx", Value(0.5 * k)},
                            {"SelfPotential", k == 5 ? Value() : Value(1.0 * k)},
                            {"TimeWindows", Value(k % 2 ? a : b)},
                            {"NumSamples", Value(k % 3 == 0 ? 3 : 0)},
                            {"ReadingData", k % 3 == 0 ? Value(blob) : Value()},
                            {"RxLine", Value(k == 8 ? "300N" : "100N")}});
  using Loaded = std::tuple<int32_t, double, double, double, double, std::string,
                            kestrine::dao::Bytes, std::string, std::array<int32_t, 3>>;
  const auto loaded = [&] {
    // The decays stay in the working copy until a cell is shown: read every one, so each
    // reading is compared with the decay its own row holds.
    read_cell_decays(1, v().display_reading_count);
    std::vector<Loaded> rows;
    for (int32_t i = 1; i <= v().display_reading_count; ++i) {
      const db::ReadingValues& r = reading_of(i);
      rows.emplace_back(
          r.ReadingID, r.PlotPoint, r.PseudoDepth, r.Mx, r.SelfPotential, r.RxLine,
          r.NumSamples > 0 ? processing::encode_decay(r.ReadingData) : kestrine::dao::Bytes{},
          r.TimeWindowsName, v().reading_cell[static_cast<size_t>(i)]);
    }
    return rows;
  };
  NodeDisplayState& n = node_display_state();
  const bool in_parallel = kestrine::base::usable_threads() > 1;
  const struct {
    const char* copy;
    const char* made_by;  // nullptr: as the display makes it
    bool in_parts;        // a copy stored by another key is read in one pass
  } copies[] = {
      {"stored by its counter", nullptr, in_parallel},
      {"stored by another key, the other way round",
       "SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = ? ORDER BY "
       "ReadingID DESC",
       false},
  };
  show(3);
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.copy);
    if (copy.made_by) {
      db().Execute("DROP TABLE [CurReading]");
      db().Execute(copy.made_by, {Value(owner)});
    }
    n.rows_per_load_part = 1 << 30;
    load_display_data(redraw_);
    ASSERT_EQ(n.load_parts, 1);
    const std::vector<Loaded> one_pass = loaded();
    ASSERT_EQ(one_pass.size(), 12u) << "the reading on line 300N is not selected";
    EXPECT_EQ(std::count_if(one_pass.begin(), one_pass.end(),
                            [&](const Loaded& l) { return std::get<6>(l) == blob; }),
              5)
        << "each of the five readings with samples holds its decay";
    const std::vector<float> windows = v().current_window_centres;
    for (const int32_t per_part : {5, 2, 1}) {
      SCOPED_TRACE(per_part);
      n.rows_per_load_part = per_part;
      load_display_data(redraw_);
      if (copy.in_parts)
        EXPECT_GT(n.load_parts, 1);
      else
        EXPECT_EQ(n.load_parts, 1);
      EXPECT_EQ(loaded(), one_pass);
      EXPECT_EQ(v().current_window_centres, windows);
    }
  }

  const int32_t first = reading_of(1).ReadingID;
  db().BeginTrans();
  db().Execute("UPDATE [CurReading] SET Mx = 77 WHERE ReadingID = ?", {Value(first)});
  load_display_data(redraw_);
  EXPECT_EQ(n.load_parts, 1);
  EXPECT_EQ(reading_of(1).ReadingID, first);
  EXPECT_EQ(reading_of(1).Mx, 77) << "the row as this connection holds it";
  db().Rollback();
}

// A record the table held before the load, or one it makes, is read from blank: the
// fields the load leaves unread or sets only for some values keep nothing of the reading
// the record held, and records past those loaded are blank.
TEST_F(DataLoadTest, EachReadingIsReadIntoABlankRecordWhateverTheTableHeld) {
  for (int32_t i = 0; i < 3; ++i)
    display_reading(lines_[0], {{"PlotPoint", Value(100.0 + 10 * i)},
                                {"MapC1X", Value()},
                                {"PlotPointX", Value()},
                                {"MapPlotPointX", Value()}});
  db::ReadingWithTexts stale;
  stale.Comments = "held";
  stale.ExaminedBy = "held";
  stale.MapC2X = 5;
  stale.PlotPointY = 7;
  stale.MapPlotPointY = 8;
  stale.UNIXTime = 9;
  stale.ReadingData.resize(2);
  for (const size_t held : {size_t{1}, size_t{2}, size_t{4}, size_t{6}}) {
    SCOPED_TRACE(held);
    v().display_readings.assign(held, stale);
    show(3);
    ASSERT_EQ(v().display_reading_count, 3);
    ASSERT_EQ(v().display_readings.size(), 4u);
    for (size_t i = 0; i < v().display_readings.size(); ++i) {
      SCOPED_TRACE(i);
      const db::ReadingValues& r = v().display_readings[i];
      EXPECT_EQ(r.MapC2X, 0);
      EXPECT_EQ(r.PlotPointY, 0);
      EXPECT_EQ(r.MapPlotPointY, 0);
      EXPECT_EQ(r.UNIXTime, 0);
      EXPECT_EQ(r.ReadingData.windows(), 0);
    }
    EXPECT_EQ(reading_of(3).PlotPoint, 120);
  }
}

// Blank records made beside the working copy serve a load of as many readings into a
// display that holds none yet; made for another count they are let go. Either way the load
// shows what it shows without them.
TEST_F(DataLoadTest, RecordsMadeBeforeTheLoadServeOnlyALoadOfAsManyReadings) {
  for (int32_t i = 0; i < 3; ++i)
    display_reading(lines_[0], {{"PlotPoint", Value(100.0 + 10 * i)}, {"Mx", Value(1.5 * i)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 3);
  const auto shown = [&] {
    std::vector<std::tuple<int32_t, double, double>> rows;
    for (int32_t i = 1; i <= v().display_reading_count; ++i)
      rows.emplace_back(reading_of(i).ReadingID, reading_of(i).PlotPoint, reading_of(i).Mx);
    return rows;
  };
  const auto one_load = shown();
  NodeDisplayState& n = node_display_state();
  const bool threads = kestrine::base::usable_threads() > 1;
  for (const int32_t made : {3, 5, 2, 0}) {
    SCOPED_TRACE(made);
    v().display_readings.assign(1, db::ReadingValues{});
    prepare_display_records(made);
    EXPECT_EQ(n.prepared_records.valid(), threads && made > 0);
    load_display_data(redraw_);
    EXPECT_FALSE(n.prepared_records.valid()) << "the load takes them or lets them go";
    EXPECT_EQ(v().display_readings.size(), 4u);
    EXPECT_EQ(shown(), one_load);
  }
  // A display that holds its records keeps them: nothing is made.
  prepare_display_records(3);
  EXPECT_FALSE(n.prepared_records.valid());
}

TEST(DisplayMisfit, NoMisfitWithoutObservedModelAndError) {
  struct Case {
    double observed, model, error, difference, misfit;
  } cases[] = {{100, 110, 5, 10, 2},
               {-9990, 110, 5, -9999, -9999},
               {100, -9990, 5, -9999, -9999},
               {100, 110, 0, -9999, -9999},
               {-9989, 11, 1, 9989 + 11, 9989 + 11}};
  for (const Case& k : cases) {
    double difference = 0, misfit = 0;
    derive_misfit(k.observed, k.model, k.error, difference, misfit);
    EXPECT_EQ(difference, k.difference);
    EXPECT_EQ(misfit, k.misfit);
  }
}

TEST_F(DataLoadTest, DecaysAreKeptAsTheyLieAndNamedByTheirWindowSet) {
  const int32_t set = add_window_set("Set A", {1, 2, 3});
  const kestrine::dao::Bytes blob = three_window_decay();
  const kestrine::dao::Bytes samples = processing::encode_samples({1.5f, 2.5f, 3.5f, 4.5f});
  const int32_t owner = lines_[0];
  display_reading(owner, {{"NumSamples", Value(3)},
                          {"ReadingData", Value(blob)},
                          {"TimeWindows", Value(set)},
                          {"PlotPoint", Value(100.0)},
                          {"SurveyType", Value(10)},
                          {"ApparentResistivity", Value(5.0)}});
  display_reading(owner, {{"NumSamples", Value(4)},
                          {"ReadingData", Value(samples)},
                          {"SamplesPerSecond", Value(100.0f)},
                          {"TimeWindows", Value(0)},
                          {"PlotPoint", Value(110.0)},
                          {"SurveyType", Value(10)}});
  display_reading(
      owner, {{"TimeWindows", Value(99)}, {"PlotPoint", Value(120.0)}, {"SurveyType", Value(10)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 3);
  EXPECT_EQ(processing::encode_decay(reading_of(1).ReadingData), blob);
  EXPECT_EQ(reading_of(1).TimeWindowsName, "Set A");
  EXPECT_EQ(reading_of(1).ApparentResistivity, 61) << "CSEM takes value 6 of window 1";
  std::vector<float> first;
  for (int32_t w = 1; w <= 4; ++w) first.push_back(reading_of(2).ReadingData.at(1, w));
  EXPECT_EQ(processing::encode_samples(first), samples);
  EXPECT_EQ(reading_of(2).TimeWindowsName, "Time series data");
  EXPECT_EQ(reading_of(3).TimeWindowsName, "Unknown");
  EXPECT_EQ(v().current_window_count, 3);
  EXPECT_EQ(v().current_window_centres, (std::vector<float>{0, 1, 2, 3}));
}

// The load reads a node's rows through only the columns display_reading_columns() lists
// for their survey type: a reading with every column its kind reads set (map positions,
// plot points, Tau, a decay, CSEM's singles, an empty geometric factor) asks for no column
// of the table outside them, and reads as through every column (the later columns a file
// made before the structure upgrade lacks read as Null both ways).
TEST_F(DataLoadTest, AReadingAsksForNoColumnOutsideTheLoadsList) {
  db::DecayMatrix decay;
  decay.resize(2);
  for (int v = 1; v <= 6; ++v)
    for (int32_t w = 1; w <= 2; ++w) decay.at(v, w) = static_cast<float>(v + w);
  for (const int32_t survey_type : {1, 10}) {
    SCOPED_TRACE(survey_type);
    const int32_t id =
        display_reading(lines_[0], {{"SurveyType", Value(survey_type)},
                                    {"MapC1X", Value(1.0)},
                                    {"PlotPointX", Value(2.0)},
                                    {"MapPlotPointX", Value(3.0)},
                                    {"Tau", Value(0.5)},
                                    {"NumSamples", Value(2)},
                                    {"ReadingData", Value(processing::encode_decay(decay))},
                                    {"GeometricFactor", Value()},
                                    {"RxPitch", Value(7.0)}});
    const std::string row = " FROM [Readings Data Table] WHERE ReadingID = " + std::to_string(id);
    auto every = db().OpenRecordset("SELECT *" + row);
    std::string listed;
    for (const char* column : display_reading_columns(survey_type))
      if (db::field_index(every, column) >= 0)
        listed += (listed.empty() ? "[" : ", [") + std::string(column) + "]";
    auto narrow =
        db().OpenRecordset("SELECT " + listed + row, kestrine::dao::RecordsetType::ForwardOnly);
    ASSERT_FALSE(narrow.IsEOF());
    DisplayRowColumns columns;
    bool repaired = false, repaired_every = false;
    db::ReadingValues r;
    read_display_reading(narrow, columns, survey_type, {590, 1450}, repaired, r);
    for (const char* column : columns.absent())
      EXPECT_LT(db::field_index(every, column), 0) << column << " is not in the load's list";
    const db::ReadingValues whole =
        display_reading_from_row(every, survey_type, {590, 1450}, repaired_every);
    EXPECT_EQ(repaired, repaired_every);
    EXPECT_EQ(r.MapC1X, whole.MapC1X);
    EXPECT_EQ(r.MapPlotPointZ, whole.MapPlotPointZ);
    EXPECT_EQ(r.GeometricFactor, whole.GeometricFactor);
    EXPECT_EQ(r.Tau, 0.5f);
    EXPECT_EQ(r.DecayEdited, whole.DecayEdited);
    EXPECT_EQ(r.RxPitch, whole.RxPitch);
    EXPECT_EQ(processing::encode_decay(r.ReadingData), processing::encode_decay(whole.ReadingData));
  }
}

// A row whose own Mx window is empty, reversed or missing takes the window its caller hands
// in, whatever the preference holds; a valid window of its own stays.
TEST_F(DataLoadTest, ARowWithoutItsOwnMxWindowTakesTheWindowHandedIn) {
  util::program_preferences().mx_start_time = 590;
  util::program_preferences().mx_end_time = 1450;
  struct Case {
    const char* what;
    Value start, end;
    float read_start, read_end;
  };
  for (const Case& c : {Case{"missing", Value(), Value(), 200, 400},
                        Case{"empty", Value(5.0f), Value(5.0f), 200, 400},
                        Case{"reversed", Value(900.0f), Value(100.0f), 200, 400},
                        Case{"its own", Value(100.0f), Value(900.0f), 100, 900}}) {
    SCOPED_TRACE(c.what);
    const int32_t id = display_reading(lines_[0], {{"MxStart", c.start}, {"MxEnd", c.end}});
    auto rs =
        db().OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = ?", {Value(id)});
    bool repaired = false;
    const db::ReadingValues r = display_reading_from_row(rs, 1, {200, 400}, repaired);
    EXPECT_EQ(r.MxStart, c.read_start);
    EXPECT_EQ(r.MxEnd, c.read_end);
  }
}

// Outside TEM and CSEM the load leaves each decay in the working copy: the decays of a cell
// are read when it is shown, as the load would have read them (a time series' samples
// too), and the statement a fault report names stays the display's.
TEST_F(DataLoadTest, ACellsDecaysAreReadWhenItIsShown) {
  const kestrine::dao::Bytes blob = three_window_decay();
  const kestrine::dao::Bytes samples = processing::encode_samples({1.5f, 2.5f, 3.5f, 4.5f});
  const int32_t owner = lines_[0];
  display_reading(
      owner, {{"NumSamples", Value(3)}, {"ReadingData", Value(blob)}, {"PlotPoint", Value(100.0)}});
  display_reading(owner, {{"NumSamples", Value(4)},
                          {"ReadingData", Value(samples)},
                          {"SamplesPerSecond", Value(100.0f)},
                          {"PlotPoint", Value(110.0)}});
  display_reading(owner, {{"PlotPoint", Value(120.0)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 3);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(reading_of(i).ReadingData.windows(), 0) << i;
  const std::string shown_sql = sql();
  read_cell_decays(2, 3);
  EXPECT_EQ(reading_of(1).ReadingData.windows(), 0) << "outside the cell";
  std::vector<float> first;
  for (int32_t w = 1; w <= 4; ++w) first.push_back(reading_of(2).ReadingData.at(1, w));
  EXPECT_EQ(processing::encode_samples(first), samples);
  EXPECT_EQ(reading_of(3).ReadingData.windows(), 0) << "no samples";
  read_cell_decays(1, 1);
  EXPECT_EQ(processing::encode_decay(reading_of(1).ReadingData), blob);
  // A decay is read once: an edit in memory stays.
  v().display_readings[1].ReadingData.at(4, 1) = -1;
  read_cell_decays(1, 3);
  EXPECT_EQ(reading_of(1).ReadingData.at(4, 1), -1);
  EXPECT_EQ(sql(), shown_sql);
}

// A node whose readings take the Program Defaults' Mx window, for want of one of their own,
// and whose windows end before it does is named in the status bar with the Mx range it
// really has; a node whose readings have a window of their own, or windows that reach it,
// is not, and the note of one node does not stay on the next (a cursor text stays).
TEST_F(DataLoadTest, TheStatusBarNamesANodeWhoseWindowsEndBeforeTheDefaultMxWindow) {
  util::program_preferences().mx_start_time = 590;
  util::program_preferences().mx_end_time = 1540;
  const int32_t short_set = add_window_set("Short", {300, 500, 800}, 0, {100, 100, 200});
  const int32_t long_set = add_window_set("Long", {300, 900, 1600}, 0, {100, 100, 200});
  struct Case {
    const char* what;
    const char* line;  // the node at tree index 3 + its place
    int32_t set;
    Value mx_start, mx_end;
    std::string status;
  };
  const Case cases[] = {
      {"windows end inside the default window", "100N", short_set, Value(), Value(),
       "The windows of 100N end at 900 ms: its Mx covers 590 to 900 ms"},
      {"a window of its own", "200N", short_set, Value(100.0f), Value(800.0f), ""},
      {"windows reach the end of the default window", "300N", long_set, Value(5.0f), Value(5.0f),
       ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    display_reading(lines_[i], {{"RxLine", Value(cases[i].line)},
                                {"TxLine", Value(cases[i].line)},
                                {"NumSamples", Value(3)},
                                {"ReadingData", Value(three_window_decay())},
                                {"TimeWindows", Value(cases[i].set)},
                                {"MxStart", cases[i].mx_start},
                                {"MxEnd", cases[i].mx_end}});
  for (const int32_t index : {3, 4, 3, 5}) {
    const Case& k = cases[static_cast<size_t>(index - 3)];
    SCOPED_TRACE(k.what);
    show(index);
    ASSERT_EQ(v().display_reading_count, 1);
    EXPECT_EQ(c().StatusBar_display[1], k.status);
  }
  show(3);
  c().StatusBar_display[1] = "Pseudosection";
  show(4);
  EXPECT_EQ(c().StatusBar_display[1], "Pseudosection") << "a cursor text stays";
}

TEST_F(DataLoadTest, ASetWithTheSameWindowCountStillBringsItsOwnWindows) {
  const int32_t a = add_window_set("A", {1, 2, 3});
  const int32_t b = add_window_set("B", {5, 6, 7});
  display_reading(lines_[0], {{"TimeWindows", Value(a)}});
  display_reading(lines_[1], {{"TimeWindows", Value(b)},
                              {"MxStart", Value(-5.0f)},
                              {"MxEnd", Value(-10.0f)},
                              {"RxLine", Value("200N")},
                              {"TxLine", Value("200N")}});
  show(3);
  EXPECT_EQ(v().current_window_centres, (std::vector<float>{0, 1, 2, 3}));
  show(4);
  EXPECT_EQ(v().current_window_count, 3);
  EXPECT_EQ(v().current_window_centres, (std::vector<float>{0, 5, 6, 7}));
  // Loading never writes the set: its empty Mx window stays empty.
  auto rs = db().OpenRecordset("SELECT MxStart, MxEnd FROM [Output Time Windows] WHERE ID = ?",
                               {Value(b)});
  EXPECT_EQ(rs.Fields("MxStart").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("MxEnd").value().as_double(), 0);
}

TEST_F(DataLoadTest, AxisExtents) {
  struct Case {
    const char* what;
    std::vector<double> points, levels;
    int32_t type;
    double x_min, x_max, y_min, y_max;
  } cases[] = {
      {"eleven points",
       {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200},
       {1, 2, 3, 4, 5},
       1,
       80,
       220,
       0.25,
       5.25},
      {"a single point", {50}, {2}, 1, 49, 51, 0.5, 2.1},
      {"gradient", {100, 110}, {1, 3}, 3, 80, 130, -4, 8},
      {"a single level 0", {100, 110}, {0}, 1, 80, 130, -1, 1},
      {"a negative level", {100, 110}, {-2}, 1, 80, 130, -1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    v().display_plot_points = {0};
    v().display_plot_points.insert(v().display_plot_points.end(), k.points.begin(), k.points.end());
    v().display_levels = {0};
    v().display_levels.insert(v().display_levels.end(), k.levels.begin(), k.levels.end());
    v().plot_point_count = static_cast<int32_t>(k.points.size());
    v().level_count = static_cast<int32_t>(k.levels.size());
    v().loaded_survey_type = k.type;
    set_pseudosection_extents();
    EXPECT_DOUBLE_EQ(v().pseudosection_x_min, k.x_min);
    EXPECT_DOUBLE_EQ(v().pseudosection_x_max, k.x_max);
    EXPECT_DOUBLE_EQ(v().pseudosection_y_min, k.y_min);
    EXPECT_DOUBLE_EQ(v().pseudosection_y_max, k.y_max);
  }
}

// A failed load or a partial import can leave a count beyond its axis: the load places
// the readings on the axes it holds, and the extents come from those axes alone.
TEST_F(DataLoadTest, CountsBeyondTheirAxesAreCutToTheAxes) {
  display_reading(lines_[0], {{"PlotPoint", Value(100.0)}, {"PseudoDepth", Value(10.0)}});
  display_reading(lines_[0], {{"PlotPoint", Value(110.0)}, {"PseudoDepth", Value(20.0)}});
  show(3);
  ASSERT_EQ(v().display_reading_count, 2);
  const double good_extents[] = {v().pseudosection_x_min, v().pseudosection_x_max,
                                 v().pseudosection_y_min, v().pseudosection_y_max};
  struct Case {
    const char* what;
    int32_t extra_points, extra_levels;
  } cases[] = {{"levels", 0, 3}, {"plot points", 2, 0}, {"both", 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    v().plot_point_count += k.extra_points;
    v().level_count += k.extra_levels;
    load_display_data(redraw_);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(v().plot_point_count, 2);
    EXPECT_EQ(v().level_count, 2);
    ASSERT_EQ(v().display_reading_count, 2);
    EXPECT_EQ(v().reading_cell[2], (std::array<int32_t, 3>{0, 2, 2}));
    EXPECT_EQ(v().cell_reading_range.n1, 3);
    const double extents[] = {v().pseudosection_x_min, v().pseudosection_x_max,
                              v().pseudosection_y_min, v().pseudosection_y_max};
    EXPECT_TRUE(std::equal(std::begin(extents), std::end(extents), std::begin(good_extents)));
  }
  // Axes emptied under their counts give the default extents.
  v().display_plot_points = {0};
  v().display_levels = {0};
  set_pseudosection_extents();
  EXPECT_EQ(v().pseudosection_x_min, -1);
  EXPECT_EQ(v().pseudosection_y_max, 1);
}

TEST_F(DataLoadTest, AnEditedWorkingCopyIsStoredBeforeTheQuery) {
  const int32_t id = display_reading(lines_[0], {{"Mx", Value(5.0)}});
  show(3);
  auto& copy = db::current_reading_dataset();
  ASSERT_TRUE(copy.is_open);
  copy.recordset.MoveFirst();
  copy.recordset.Edit();
  copy.recordset.Fields("Mx") = Value(42.0);
  copy.recordset.Update();
  copy.is_edited = true;
  load_display_data(redraw_);
  EXPECT_FALSE(copy.is_edited);
  EXPECT_EQ(stored_rows(lines_[0]), (std::vector<std::pair<int32_t, double>>{{id, 42.0}}));
  EXPECT_EQ(stored_rows(lines_[0], "CurReading"), stored_rows(lines_[0]));
  EXPECT_EQ(reading_of(1).Mx, 42.0);
}

TEST_F(DataLoadTest, TheGuardStillWritesBackAndHidesTheEditButtons) {
  display_reading(lines_[0], {});
  show(3);
  auto& copy = db::current_reading_dataset();
  copy.recordset.MoveFirst();
  copy.recordset.Edit();
  copy.recordset.Fields("Mx") = Value(8.0);
  copy.recordset.Update();
  copy.is_edited = true;
  c().decay_edit_buttons_visible.fill(true);
  v().display_survey_type = -1;
  const std::string before = sql();
  load_display_data(redraw_);
  EXPECT_EQ(stored_rows(lines_[0]).at(0).second, 8.0);
  EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{}));
  EXPECT_EQ(sql().find("Select * FROM [CurReading]"), std::string::npos);
}

TEST_F(DataLoadTest, AnEmptyResultKeepsThePreviousTables) {
  display_reading(lines_[0], {});
  show(3);
  ASSERT_EQ(v().display_reading_count, 1);
  refreshes_.clear();
  const auto cells = v().reading_cell;
  v().selected_file_id = 12345;
  load_display_data(redraw_);
  EXPECT_EQ(v().display_reading_count, 0);
  EXPECT_EQ(c().Text_data_count, "");
  EXPECT_TRUE(refreshes_.empty());
  EXPECT_EQ(v().reading_cell, cells);
}

TEST_F(DataLoadTest, ANullDecayOfAReadingWithSamplesStopsTheLoad) {
  display_reading(lines_[0], {{"PlotPoint", Value(100.0)}});
  display_reading(lines_[0], {{"PlotPoint", Value(110.0)}, {"NumSamples", Value(2)}});
  // Read in one pass, and in parts in parallel.
  for (const int32_t per_part : {1 << 30, 1}) {
    SCOPED_TRACE(per_part);
    node_display_state().rows_per_load_part = per_part;
    const size_t before = shown().size();
    show(3);
    ASSERT_GT(shown().size(), before);
    EXPECT_EQ(shown().back().rfind("An error occurred while loading the data: ", 0), 0u);
    EXPECT_EQ(v().display_reading_count, 1) << "the rows read so far stay";
    EXPECT_FALSE(s().display_updating);
  }
}

// The load lets the window run on a clock, not every so many rows: with no interval every
// row yields, with a long one only the first; the load's own steps yield the same either way.
TEST_F(DataLoadTest, TheLoadYieldsToTheWindowOnAClock) {
  const int32_t rows = 12;
  for (int32_t k = 0; k < rows; ++k)
    display_reading(lines_[0], {{"PseudoDepth", Value(10.0 * (1 + k % 3))},
                                {"PlotPoint", Value(100.0 + 10 * k)}});
  show(3);
  node_display_state().rows_per_load_part = 1 << 30;
  int32_t yields = 0;
  const auto previous = util::install_event_pump([&yields] { ++yields; });
  const auto yields_of_a_load = [&](std::chrono::steady_clock::duration interval) {
    util::set_paced_yield_interval(interval);
    yields = 0;
    load_display_data(redraw_);
    EXPECT_EQ(v().display_reading_count, rows);
    return yields;
  };
  const int32_t every_row = yields_of_a_load(std::chrono::milliseconds(0));
  const int32_t first_row_only = yields_of_a_load(std::chrono::hours(1));
  util::install_event_pump(previous);
  util::set_paced_yield_interval(util::kDefaultYieldInterval);
  EXPECT_EQ(every_row - first_row_only, rows - 1);
}

}  // namespace
}  // namespace orvex::display::testing
