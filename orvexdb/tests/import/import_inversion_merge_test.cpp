// Inversion results written into the stored readings they belong to.
#include "reading_store_test_support.h"

#include "import/store/inversion_merge.h"
#include "import/store/location_lookup_list.h"
#include "db/survey_recordsets.h"
#include "processing/processing_state.h"
#include "util/util_state.h"
#include "util/runtime/event_pump.h"

namespace orvex::import::testing {
namespace {

class InversionMergeTest : public ReadingStoreTest {
 protected:
  void SetUp() override {
    ReadingStoreTest::SetUp();
    node_ = add_node("Dipole-Dipole Data");
    // Every paced pass of the walk yields, so that a test sees each one.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
  }
  void TearDown() override {
    util::reset_event_pump();
    ReadingStoreTest::TearDown();
  }
  // A stored reading of line 100N at x0 with the values given; returns its ReadingID.
  int32_t stored(double x0, std::vector<std::pair<const char*, Value>> values = {},
                 std::string array = "Dipole-Dipole") {
    ReadingWithTexts r = surface_reading(x0);
    r.ArrayTypeName = array;
    EXPECT_EQ(store(node_, r), 0);
    const int32_t id = last_row().Fields("ReadingID").value().as_long();
    for (const auto& [column, value] : values)
      db().Execute(
          std::string("UPDATE [Readings Data Table] SET ") + column + " = ? WHERE ReadingID = ?",
          {value, Value(id)});
    survey().readings.rs.Requery();
    return id;
  }
  Value column(int32_t id, const char* name) {
    auto rs = db().OpenRecordset(
        std::string("SELECT ") + name + " FROM [Readings Data Table] WHERE ReadingID = ?",
        {Value(id)});
    return rs.Fields(0).value();
  }
  // A result datum for the reading at x0.
  ReadingWithTexts datum(double x0, double resistivity, double error, double model,
                         double mx = -9999) {
    ReadingWithTexts r = surface_reading(x0);
    r.PrimaryVoltage = 1.5;
    r.ApparentResistivity = resistivity;
    r.ApparentResistivityError = error;
    r.ApparentResistivityModel = model;
    r.Mx = mx;
    r.MxError = 0;
    r.MxModel = mx < -9000 ? -9999 : mx + 1;
    return r;
  }
  int32_t merge(ReadingWithTexts r, int32_t type, bool by_table = false, int32_t downhole = 0,
                int32_t part = 0, int32_t owner = -2) {
    return store(owner == -2 ? node_ : owner, r, type, 0, -1, by_table ? -1 : 0, downhole, part);
  }
  int32_t node_ = 0;
};

TEST(InversionValues, DefaultErrorsAreOnePercentButAtLeastOne) {
  struct Case {
    int32_t type;
    double resistivity, error, expected;
  };
  const std::vector<Case> cases{
      {106, 500, 0, 5},     {106, 40, 0, 1},    {106, -700, 0, 7},
      {106, 500, 2.5, 2.5}, {107, 500, 2.5, 5},
  };
  for (const auto& c : cases) {
    ReadingWithTexts r;
    r.ApparentResistivity = c.resistivity;
    r.ApparentResistivityError = c.error;
    r.Mx = -9999;
    const InversionValues v = inversion_values({c.type, 0, false, 0}, r);
    EXPECT_DOUBLE_EQ(v.resistivity_error, c.expected) << c.type << " " << c.resistivity;
  }
}

TEST_F(InversionMergeTest, EveryStoredRepeatOfTheDatumReceivesTheResult) {
  const std::vector<int32_t> ids{stored(0), stored(0), stored(0)};
  const int32_t other = stored(100);
  int pumped = 0;
  util::install_event_pump([&] { ++pumped; });
  EXPECT_EQ(merge(datum(0, 500, 0, 480), 106), 0);
  for (int32_t id : ids) {
    EXPECT_EQ(column(id, "ApparentResistivityError").as_double(), 5) << id;
    EXPECT_EQ(column(id, "ApparentResistivityModel").as_double(), 480) << id;
  }
  EXPECT_NE(column(other, "ApparentResistivityModel").as_double(), 480);
  EXPECT_EQ(row_count("Readings Data Table"), 4);
  EXPECT_EQ(pumped, 2);  // before each further row
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(InversionMergeTest, ResultColumnsFollowTheFileTypeAndPart) {
  struct Case {
    const char* what;
    int32_t type, part;
    bool null_voltage;
    double mx;
    // Expected afterwards: PrimaryVoltage, ApparentResistivity, error, model, MxError, MxModel.
    std::vector<double> expected;
  };
  // Stored: PrimaryVoltage 9, ApparentResistivity 90, error 0.9, model 91, Mx 8, MxError
  // 0.8, MxModel 81.
  const std::vector<Case> cases{
      {"UBC observed, voltage stored", 100, 0, false, -9999, {9, 90, 2, 91, 0.8, 81}},
      {"UBC observed, voltage Null", 100, 0, true, -9999, {1.5, 300, 2, 91, 0.8, 81}},
      {"UBC observed chargeability", 103, 1, false, 12, {9, 90, 0.9, 91, 0, 81}},
      {"UBC predicted resistivity", 101, 0, false, 12, {9, 90, 0.9, 290, 0.8, 81}},
      {"UBC predicted chargeability", 104, 1, false, 12, {9, 90, 0.9, 91, 0.8, 13}},
      {"Res2dinv without Mx", 106, 0, false, -9999, {9, 90, 2, 290, 0.8, 81}},
      {"Res2dinv with Mx", 106, 0, false, 12, {9, 90, 2, 290, 1, 13}},
  };
  for (const auto& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    const int32_t id = stored(0, {{"PrimaryVoltage", c.null_voltage ? Value() : Value(9.0)},
                                  {"ApparentResistivity", Value(90.0)},
                                  {"ApparentResistivityError", Value(0.9)},
                                  {"ApparentResistivityModel", Value(91.0)},
                                  {"Mx", Value(8.0)},
                                  {"MxError", Value(0.8)},
                                  {"MxModel", Value(81.0)}});
    ReadingWithTexts r = datum(0, 300, 2, 290, c.mx);
    ASSERT_EQ(merge(r, c.type, false, 0, c.part), 0) << c.what;
    const char* columns[] = {"PrimaryVoltage",
                             "ApparentResistivity",
                             "ApparentResistivityError",
                             "ApparentResistivityModel",
                             "MxError",
                             "MxModel"};
    for (size_t i = 0; i < 6; ++i)
      EXPECT_NEAR(column(id, columns[i]).as_double(), c.expected[i], 1e-6)
          << c.what << " " << columns[i];
  }
}

TEST_F(InversionMergeTest, DownholeResultsKeepTheirStoredErrorUnlessItIsZero) {
  const int32_t kept = stored(0, {{"ApparentResistivityError", Value(0.7)}});
  const int32_t replaced = stored(300, {{"ApparentResistivityError", Value(0.0)}});
  ReadingWithTexts r = datum(0, 500, 0, 100);
  ASSERT_EQ(merge(r, 107, true, 1), 0);
  ASSERT_EQ(merge(datum(300, 500, 0, 100), 107, true, 1), 0);
  EXPECT_FLOAT_EQ(column(kept, "ApparentResistivityError").as_single(), 0.7f);
  EXPECT_DOUBLE_EQ(column(replaced, "ApparentResistivityError").as_double(), 5);
  // The model passes through the array's geometric factor.
  EXPECT_NE(column(kept, "ApparentResistivityModel").as_double(), 100);
}

TEST_F(InversionMergeTest, TheLocationTableRoadFindsRowsThroughTheIndex) {
  const int32_t plain = stored(0);
  const int32_t repeat = stored(0);
  const int32_t pole = stored(500, {}, "Pole-Dipole");
  const int32_t exchanged = stored(1000);
  struct Case {
    const char* what;
    ReadingWithTexts datum;
    std::vector<int32_t> rows;
  };
  ReadingWithTexts remote = datum(500, 77, 0, 77);
  remote.ArrayTypeName = "Pole-Dipole";
  remote.C2 = 9999;
  remote.Tx2Line = "999N";
  ReadingWithTexts swapped = datum(1000, 88, 0, 88);
  std::swap(swapped.P1, swapped.P2);
  std::swap(swapped.RxLine, swapped.Rx2Line);
  const std::vector<Case> cases{
      {"both repeats", datum(0, 66, 0, 66), {plain, repeat}},
      {"pole-dipole with another remote electrode", remote, {pole}},
      {"receiver electrodes exchanged", swapped, {exchanged}},
  };
  for (const auto& c : cases) {
    ReadingWithTexts r = c.datum;
    ASSERT_EQ(merge(r, 106, true), 0) << c.what;
    for (int32_t id : c.rows)
      EXPECT_EQ(column(id, "ApparentResistivityModel").as_double(), r.ApparentResistivityModel)
          << c.what;
  }
  EXPECT_EQ(import_state().import_tx_dipole.ElectrodeB.Station, 550);  // the stored C2
  EXPECT_EQ(row_count("Readings Data Table"), 4);
}

TEST_F(InversionMergeTest, ADatumWithoutStoredReadingOnTheTableRoadFailsQuietly) {
  stored(0);
  EXPECT_EQ(merge(datum(3000, 1, 0, 1), 106, true), -1);
  EXPECT_TRUE(prompt_->shown().empty());
  EXPECT_EQ(row_count("Readings Data Table"), 1);
}

TEST_F(InversionMergeTest, ADatumWithoutStoredReadingBecomesANewReading) {
  const int32_t other_node = add_node("Other");
  ReadingWithTexts r = datum(0, 500, 0, 480, 12);
  ASSERT_EQ(merge(r, 106, false, 0, 0, other_node), 0);
  auto rs = last_row();
  EXPECT_EQ(rs.Fields("TimeWindows").value().as_long(), -1);
  EXPECT_EQ(rs.Fields("PrimaryVoltage").value().as_double(), 1.5);
  EXPECT_EQ(rs.Fields("Mx").value().as_double(), 12);
  EXPECT_EQ(rs.Fields("UseIP").value().as_long(), -1);
  EXPECT_EQ(reading_index().entry_count, 1);
}

TEST_F(InversionMergeTest, ListedReadingIdsAreWalkedInTheirOrder) {
  const int32_t a = stored(0);
  const int32_t b = stored(300);
  const int32_t c = stored(600);
  ImportState& s = import_state();
  s.listed_reading_count = 3;
  s.listed_reading_ids[1] = std::to_string(c);
  s.listed_reading_ids[2] = std::to_string(a);
  s.listed_reading_ids[3] = "1 OR 1=1";  // not an ID: the walk ends
  survey().readings.rs.FindFirst("ReadingID = ?", {Value(c)});
  ASSERT_EQ(merge(datum(900, 1, 0, 55), 101, true), 0);
  EXPECT_EQ(column(c, "ApparentResistivityModel").as_double(), 55);
  EXPECT_EQ(column(a, "ApparentResistivityModel").as_double(), 55);
  EXPECT_NE(column(b, "ApparentResistivityModel").as_double(), 55);
}

TEST_F(InversionMergeTest, ANodeChoiceCancelledWritesNothing) {
  import_state().listed_reading_count = 1;
  import_state().listed_reading_ids[1] = "12345";
  survey().readings.rs.FindFirst("ReadingID = ?", {Value(12345)});
  // The node-selection dialog, cancelled first.
  int asked = 0;
  processing::NodeSelection& dialog = processing::processing_state().node_selection;
  dialog.show_dialog = [&] { ++asked; };
  int32_t status = 7;
  int32_t owner = 0;
  ReadingWithTexts r = datum(0, 1, 0, 1);
  store_data_record(owner, 1, 106, 0, -1, -1, 0, 0, r, status);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(row_count("Readings Data Table"), 0);
  // A chosen node takes the datum as a new reading under its line node.
  dialog.show_dialog = [&] {
    dialog.selected_parent_key = "ID_" + std::to_string(node_);
    dialog.new_node_name.clear();
    util::util_state().dialog_cancelled = 0;
  };
  db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  owner = 0;
  store_data_record(owner, 1, 106, 0, -1, -1, 0, 0, r, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(owner, node_);
  EXPECT_EQ(row_count("Readings Data Table"), 1);
  dialog.show_dialog = nullptr;
}

// The import window's index of the stored readings is read from the survey only when a
// search needs it, and then holds what a build when the window was made, followed by the
// readings added since, would hold; a reading stored before is read before it is written
// again.
TEST_F(InversionMergeTest, TheReadingIndexIsReadWhenNeededAsItStoodWhenMade) {
  const int32_t first = stored(0);
  stored(300);
  stored(600, {{"C1X", Value(612.5)}});
  // The index a build now would make.
  LocationListSource source;
  source.key_column = "ReadingID";
  source.second_key_column = "Owner";
  db::ElectrodeLocationIndex built;
  int32_t status = 0;
  build_location_lookup_list(survey().readings.rs, source, built, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(built.entry_count, 3);
  const auto same_index = [](const db::ElectrodeLocationIndex& a,
                             const db::ElectrodeLocationIndex& b, const char* what) {
    ASSERT_EQ(a.entry_count, b.entry_count) << what;
    EXPECT_EQ(a.ordered_count, b.ordered_count) << what;
    for (int32_t k = 1; k <= a.entry_count; ++k) {
      EXPECT_EQ(a.reading_ids[k], b.reading_ids[k]) << what << " entry " << k;
      EXPECT_EQ(a.owner_ids[k], b.owner_ids[k]) << what << " entry " << k;
      EXPECT_EQ(a.electrode_coordinates[k], b.electrode_coordinates[k]) << what << " entry " << k;
      EXPECT_EQ(a.line_names[k], b.line_names[k]) << what << " entry " << k;
      EXPECT_EQ(a.electrode_positions[k], b.electrode_positions[k]) << what << " entry " << k;
      EXPECT_EQ(a.components[k], b.components[k]) << what << " entry " << k;
      EXPECT_EQ(a.coordinate_order[k], b.coordinate_order[k]) << what << " position " << k;
      EXPECT_EQ(a.line_order[k], b.line_order[k]) << what << " position " << k;
    }
  };

  // A run that adds a reading reads none of those stored before.
  build_reading_index();
  EXPECT_EQ(reading_index().entry_count, 0);
  ASSERT_EQ(merge(datum(3000, 500, 0, 480), 106), 0);
  ASSERT_EQ(reading_index().entry_count, 1);
  // The build, then the reading added as it was added.
  const db::ElectrodeLocationIndex& added = reading_index();
  ReadingWithTexts again;
  const auto& c = added.electrode_coordinates[1];
  again.C1X = c[0], again.C1Y = c[1], again.C2X = c[2], again.C2Y = c[3];
  again.P1X = c[4], again.P1Y = c[5], again.P2X = c[6], again.P2Y = c[7];
  const auto& n = added.line_names[1];
  again.TxLine = n[0], again.Tx2Line = n[1], again.RxLine = n[2], again.Rx2Line = n[3];
  const auto& e = added.electrode_positions[1];
  again.C1 = e[0], again.C2 = e[1], again.P1 = e[2], again.P2 = e[3];
  again.Component = added.components[1];
  db::add_location_to_index(built, again, added.reading_ids[1], status);
  // As the file's commit settles them.
  db::settle_location_orders(built);
  db::settle_location_orders(db::reading_index());
  same_index(searched_reading_index(), built, "searched");
  EXPECT_EQ(
      db::find_location_by_lines(built, "Ex", "100N", "100N", "100N", "100N", 300, 350, 450, 500),
      db::find_location_by_lines(reading_index(), "Ex", "100N", "100N", "100N", "100N", 300, 350,
                                 450, 500));
  same_index(reading_index(), built, "settled by a search");

  // A datum written into a stored reading: the index is read before the write, and a
  // later change of the survey's rows does not reach it.
  build_reading_index();
  EXPECT_EQ(reading_index().entry_count, 0);
  ASSERT_EQ(merge(datum(0, 1, 0, 55), 106), 0);
  EXPECT_EQ(column(first, "ApparentResistivityModel").as_double(), 55);
  ASSERT_EQ(reading_index().entry_count, 4);
  db().Execute("UPDATE [Readings Data Table] SET C1X = 7 WHERE ReadingID = ?", {Value(first)});
  EXPECT_EQ(searched_reading_index().electrode_coordinates[1][0], 0);
  EXPECT_EQ(searched_reading_index().reading_ids[1], first);
}

// Which stored readings each datum of a Res2dinv run finds: its node, its lines and the
// sum of its electrodes' distances under 1 (the positions taken to two decimals), then the
// receivers exchanged (pole-pole: the current and potential electrodes); never a reading
// the run itself stored. Pinned row by row, so that a faster search finds the same rows.
TEST_F(InversionMergeTest, EachDatumOfARunFindsTheStoredReadingsItRepeats) {
  struct Electrodes {
    double c1, c2, p1, p2;
    const char* line = "100N";
    const char* array = "Dipole-Dipole";
  };
  auto reading = [this](const Electrodes& e) {
    ReadingWithTexts r = surface_reading(0);
    r.ArrayTypeName = e.array;
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = e.line;
    r.C1 = r.C1X = e.c1;
    r.C2 = r.C2X = e.c2;
    r.P1 = r.P1X = e.p1;
    r.P2 = r.P2X = e.p2;
    set_dipoles(r);
    return r;
  };
  const Electrodes survey_readings[] = {
      {0, 50, 150, 200},         {0, 50, 150, 200},  // a repeat of the reading before
      {0.9, 50, 150, 200},       {10, 20, 40, 30},   // its receivers the other way round
      {0, 50, 150, 200, "200N"}, {300, 9999, 400, 9999, "100N", "Pole-Pole"},
      {-20.5, -10, 10.25, 20},
  };
  std::vector<int32_t> ids;
  for (const Electrodes& e : survey_readings) {
    ReadingWithTexts r = reading(e);
    ASSERT_EQ(store(node_, r), 0);
    ids.push_back(last_row().Fields("ReadingID").value().as_long());
  }
  survey().readings.rs.Requery();
  struct Datum {
    Electrodes electrodes;
    // The survey's readings (by their place above) that take the datum's result, or
    // none when the datum becomes a reading of its own.
    std::vector<int> finds;
  };
  const Datum data[] = {
      {{0, 50, 150, 200}, {0, 1, 2}},
      {{1, 50, 150, 200}, {2}},            // C1 1 from the first two: not under 1
      {{0.996, 50, 150, 200}, {2}},        // taken as 1.00
      {{0.994, 50, 150, 200}, {0, 1, 2}},  // taken as 0.99
      {{10, 20, 30, 40}, {3}},             // found with its receivers exchanged
      {{0, 50, 150, 200, "200N"}, {4}},
      {{400, 9999, 300, 9999, "100N", "Pole-Pole"}, {5}},  // its C1 compared with P1
      {{-20, -10.2, 10.2, 20.1}, {6}},                     // 0.5 + 0.2 + 0.05 + 0.1
      {{-20, -10.2, 10.2, 20.3}, {}},                      // 0.5 + 0.2 + 0.05 + 0.3
      {{1000, 1050, 1150, 1200}, {}},
      {{1000, 1050, 1150, 1200}, {}},  // a repeat of the run's own reading: one more
      {{0.5, 50, 150, 200}, {0, 1, 2}},
  };
  std::vector<double> models(ids.size(), -1);
  std::vector<std::vector<double>> own;  // the rows the run stored: their electrodes
  for (size_t i = 0; i < std::size(data); ++i) {
    const double model = 1000 + static_cast<double>(i);
    ReadingWithTexts r = reading(data[i].electrodes);
    r.PrimaryVoltage = 1.5;
    r.ApparentResistivity = 500;
    r.ApparentResistivityError = 0;
    r.ApparentResistivityModel = model;
    r.Mx = r.MxModel = -9999;
    r.MxError = 0;
    ASSERT_EQ(merge(r, 106), 0) << "datum " << i;
    for (const int k : data[i].finds) models[static_cast<size_t>(k)] = model;
    if (data[i].finds.empty()) own.push_back({data[i].electrodes.c1, model});
  }
  for (size_t k = 0; k < ids.size(); ++k) {
    const Value v = column(ids[k], "ApparentResistivityModel");
    if (models[k] < 0)
      EXPECT_TRUE(v.is_null() || v.as_double() < 1000) << "reading " << k;
    else
      EXPECT_EQ(v.as_double(), models[k]) << "reading " << k;
  }
  // The data that found no reading became readings of their own, in the run's order.
  auto rows = db().OpenRecordset(
      "SELECT C1, ApparentResistivityModel FROM [Readings Data Table] WHERE ReadingID > ? "
      "ORDER BY ReadingID",
      {Value(ids.back())});
  std::vector<std::vector<double>> stored_rows;
  for (; !rows.IsEOF(); rows.MoveNext())
    stored_rows.push_back({rows.Fields(0).value().as_double(), rows.Fields(1).value().as_double()});
  EXPECT_EQ(stored_rows, own);
}

}  // namespace
}  // namespace orvex::import::testing
