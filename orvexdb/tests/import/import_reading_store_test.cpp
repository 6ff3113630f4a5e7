// Storing imported readings: line nodes, new and repeated rows, collars, stations,
// decay and comment blobs, and the merge of CSEM frequencies.
#include "reading_store_test_support.h"

#include "import/store/reading_store_rows.h"

namespace orvex::import::testing {
namespace {

TEST_F(ReadingStoreTest, TheFirstReadingOfALineMakesItsNodeOnce) {
  const int32_t survey_node = add_node("Dipole-Dipole Data");
  import_options().import_array_name = "Dipole-Dipole";
  const double before = util::now_date();
  ASSERT_EQ(store(survey_node, surface_reading(0)), 0);
  ASSERT_EQ(store(survey_node, surface_reading(50)), 0);
  auto rs =
      db().OpenRecordset("SELECT * FROM [Survey Structure] WHERE Owner = ?", {Value(survey_node)});
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.Fields("Name").value().as_text(), "Line 100N");
  EXPECT_EQ(rs.Fields("Description").value().as_text(), "Dipole-Dipole data for Line 100N");
  EXPECT_EQ(rs.Fields("LineNumber").value().as_double(), 100);
  for (const char* c : {"NumChildren", "NumData", "Validated"})
    EXPECT_EQ(rs.Fields(c).value().as_long(), 0) << c;
  for (const char* c : {"UseData", "UseRes", "UseIP"})
    EXPECT_EQ(rs.Fields(c).value().as_long(), -1) << c;
  EXPECT_GE(rs.Fields("Revised").value().as_double(), before - 1.0 / 86400);
  const int32_t line_node = rs.Fields("ID").value().as_long();
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(stored_rows(line_node).size(), 2u);
}

TEST_F(ReadingStoreTest, AReadingWithoutReceiverLineIsFiledUnderTheOwner) {
  const int32_t owner = add_node("Mine");
  ReadingWithTexts r = surface_reading(0);
  import_state().import_rx_dipole.Line.clear();
  ASSERT_EQ(store(owner, r), 0);
  EXPECT_EQ(stored_rows(owner).size(), 1u);
}

TEST_F(ReadingStoreTest, ANewRowTakesTheStoresOwnValuesForMaskMethodsAndComponent) {
  ReadingWithTexts r = surface_reading(0);
  r.Component.clear();
  r.DataMask = 7;
  r.DetrendMethod = 3;
  r.TelluricMethod = 4;
  ASSERT_EQ(store(add_node("S"), r), 0);
  auto rs = last_row();
  EXPECT_EQ(rs.Fields("Component").value().as_text(), " ");
  EXPECT_EQ(rs.Fields("DataMask").value().as_long(), 0);
  EXPECT_EQ(rs.Fields("DetrendMethod").value().as_long(), -1);
  EXPECT_EQ(rs.Fields("TelluricMethod").value().as_long(), -1);
  EXPECT_EQ(rs.Fields("C2X").value().as_double(), 50);  // from the import dipole
  EXPECT_FALSE(rs.Fields("PlotPoint").value().is_null());
  EXPECT_EQ(reading_index().entry_count, 1);
  EXPECT_EQ(reading_index().reading_ids[1], rs.Fields("ReadingID").value().as_long());
}

TEST_F(ReadingStoreTest, ATemReadingKeepsItsRoundedPlotPoint) {
  ReadingWithTexts r = surface_reading(0);
  r.ArrayTypeName = "TEM";
  r.PlotPoint = 250.127;
  r.Dipole = 400;
  ASSERT_EQ(store(add_node("S"), r), 0);
  auto rs = last_row();
  EXPECT_DOUBLE_EQ(rs.Fields("PlotPoint").value().as_double(), 250.13);
  EXPECT_EQ(rs.Fields("PseudoDepth").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("NLevel").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("ReadingSense").value().as_long(), 1);
  EXPECT_EQ(rs.Fields("RxArea").value().as_double(), 400);
}

TEST_F(ReadingStoreTest, StationsAreRecordedOnlyForKnownDistinctSurfacePositions) {
  struct Case {
    const char* what;
    double map_x;
    double map_y;
    int32_t downhole;
    std::string array;
    int stations;
  };
  const std::vector<Case> cases{
      {"map position known", 5000, 7000, 0, "Dipole-Dipole", 4},
      {"map position equals local", 0, 100, 0, "Dipole-Dipole", 0},
      {"map X unset", -99999, 7000, 0, "Dipole-Dipole", 0},
      {"downhole", 5000, 7000, 2, "Dipole-Dipole", 0},
      {"TEM: the transmitter station only", 5000, 7000, 0, "TEM", 1},
  };
  int32_t node = add_node("S");
  for (const auto& c : cases) {
    db().Execute("DELETE FROM [Stations Table]");
    reading_store_state().station_update_count = 0;
    ReadingWithTexts r = surface_reading(0);
    r.ArrayTypeName = c.array;
    r.DownholeDataType = c.downhole;
    set_map_positions(c.map_x, c.map_y);
    ASSERT_EQ(store(node, r), 0) << c.what;
    EXPECT_EQ(row_count("Stations Table"), c.stations) << c.what;
    EXPECT_EQ(reading_store_state().station_update_count, c.stations > 0 ? 1 : 0) << c.what;
  }
}

TEST_F(ReadingStoreTest, ADownholeReceiverHoleGetsItsCollarOnce) {
  import_options().import_rx_collar_station = 35;
  struct Case {
    std::string rx_line;
    double rx_number;
    int32_t downhole;
    double x, y;  // the collar added; x < 0: none
  };
  const std::vector<Case> cases{
      {"BH1", 7, 1, 7, 35},      {"BH1", 7, 1, -1, -1},  // the second reading of the hole
      {"200N", 200, 1, 35, 200}, {"BH2", 9, 2, -1, -1},
      {"BH3", 9, 3, -1, -1},     {"BH4", 9, 4, -1, -1},
  };
  const int32_t node = add_node("S");
  for (const auto& c : cases) {
    const long before = row_count("Drillhole Collars");
    ReadingWithTexts r = surface_reading(0);
    r.RxLine = c.rx_line;
    r.RxLineNumber = c.rx_number;
    r.DownholeDataType = c.downhole;
    ASSERT_EQ(store(node, r), 0) << c.rx_line;
    if (c.x < 0) {
      EXPECT_EQ(row_count("Drillhole Collars"), before) << c.rx_line;
      continue;
    }
    ASSERT_EQ(row_count("Drillhole Collars"), before + 1) << c.rx_line;
    auto rs = db().OpenRecordset("SELECT * FROM [Drillhole Collars] ORDER BY ID DESC");
    EXPECT_EQ(rs.Fields("HoleID").value().as_text(), c.rx_line);
    EXPECT_EQ(rs.Fields("X").value().as_double(), c.x);
    EXPECT_EQ(rs.Fields("Y").value().as_double(), c.y);
    EXPECT_EQ(rs.Fields("Dip").value().as_double(), 90);
    EXPECT_EQ(rs.Fields("RL").value().as_double(), 0);
  }
}

TEST_F(ReadingStoreTest, DecaysAndTimeSeriesAreStoredAsLittleEndianFloats) {
  const int32_t node = add_node("S");
  // A decay of 20 windows: value v of window w holds v * 100 + w.
  ReadingWithTexts decay = surface_reading(0);
  use_window_set(20);
  decay.NumSamples = 20;
  decay.ReadingData = numbered_decay(20);
  ASSERT_EQ(store(node, decay), 0);
  {
    auto rs = last_row();
    const auto blob = rs.Fields("ReadingData").value().as_bytes();
    ASSERT_EQ(blob.size(), 480u);
    EXPECT_EQ(float_at(blob, 0), 101);   // value 1 of window 1
    EXPECT_EQ(float_at(blob, 19), 120);  // value 1 of window 20
    EXPECT_EQ(float_at(blob, 20), 201);  // value 2 of window 1
    EXPECT_EQ(float_at(blob, 119), 620);
    EXPECT_EQ(blob[0], 0x00);  // 101.0f = 0x42CA0000, low byte first
    EXPECT_EQ(blob[3], 0x42);
    const int32_t set_id = rs.Fields("TimeWindows").value().as_long();
    auto sets = db().OpenRecordset("SELECT NumWindows FROM [Output Time Windows] WHERE ID = ?",
                                   {Value(set_id)});
    ASSERT_FALSE(sets.IsEOF());
    EXPECT_EQ(sets.Fields(0).value().as_long(), 20);
  }
  ReadingWithTexts series = surface_reading(50);
  series.SamplesPerSecond = 100;
  series.NumSamples = 1000;
  series.ReadingData.resize(1000);
  for (int32_t i = 1; i <= 1000; ++i) series.ReadingData.at(1, i) = static_cast<float>(i);
  ASSERT_EQ(store(node, series), 0);
  {
    auto rs = last_row();
    const auto blob = rs.Fields("ReadingData").value().as_bytes();
    ASSERT_EQ(blob.size(), 4000u);
    EXPECT_EQ(float_at(blob, 999), 1000);
    EXPECT_EQ(rs.Fields("TimeWindows").value().as_long(), 0);
  }
  ReadingWithTexts none = surface_reading(100);
  none.NumSamples = 0;
  ASSERT_EQ(store(node, none), 0);
  auto rs = last_row();
  EXPECT_EQ(rs.Fields("TimeWindows").value().as_long(), -1);
  EXPECT_TRUE(rs.Fields("ReadingData").value().is_null());
}

TEST_F(ReadingStoreTest, AReadingWithoutMatchingKeepsItsOwnWindowSet) {
  ReadingWithTexts r = surface_reading(0);
  r.NumSamples = 3;
  r.ReadingData = numbered_decay(3);
  r.TimeWindows = 42;
  ASSERT_EQ(store(add_node("S"), r, /*file type*/ 0), 0);
  EXPECT_EQ(last_row().Fields("TimeWindows").value().as_long(), 42);
}

TEST_F(ReadingStoreTest, ARepeatChangesOnlyTheMeasuredValuesBlobsAndComments) {
  const int32_t node = add_node("S");
  ReadingWithTexts first = surface_reading(0);
  first.Comments = "abc";
  first.Gain = 3;
  first.Mx = 10;
  ASSERT_EQ(store(node, first), 0);
  {
    auto rs = last_row();
    EXPECT_EQ(rs.Fields("LenComments").value().as_long(), 3);
    EXPECT_EQ(rs.Fields("Comments").value().as_bytes(), (Bytes{'a', 'b', 'c'}));
  }
  ReadingWithTexts repeat = surface_reading(0);
  repeat.Gain = 9;
  repeat.Mx = 20;
  repeat.Comments.clear();
  repeat.DataMask = 5;
  ASSERT_EQ(store(node, repeat, 1, /*add_new*/ 0), 0);
  EXPECT_EQ(row_count("Readings Data Table"), 1);
  EXPECT_EQ(reading_index().entry_count, 1);
  auto rs = last_row();
  EXPECT_EQ(rs.Fields("Mx").value().as_double(), 20);
  EXPECT_EQ(rs.Fields("Gain").value().as_double(), 3);
  EXPECT_EQ(rs.Fields("LenComments").value().as_long(), 0);
  EXPECT_EQ(rs.Fields("Comments").value().as_bytes(), (Bytes{'a', 'b', 'c'}));
  // A comment with a character outside ASCII is stored in the single-byte code page.
  ReadingWithTexts accented = surface_reading(0);
  accented.Comments = "caf\xC3\xA9";
  ASSERT_EQ(store(node, accented, 1, 0), 0);
  auto again = last_row();
  EXPECT_EQ(again.Fields("LenComments").value().as_long(), 4);
  EXPECT_EQ(again.Fields("Comments").value().as_bytes(), (Bytes{'c', 'a', 'f', 0xE9}));
}

TEST_F(ReadingStoreTest, CsemFrequenciesMergeIntoOneDecayAndExtrapolateWindowOne) {
  const int32_t node = add_node("S");
  processing::current_window_set().FirstDelay = 2;  // the base frequency
  const std::vector<std::pair<float, float>> frequencies{{2, 10}, {6, 8}, {10, 6}};
  for (const auto& [frequency, value] : frequencies) {
    ReadingWithTexts r = csem_reading(frequency, value);
    ASSERT_EQ(store(node, r, 300, 0, 0), 0) << frequency;
  }
  EXPECT_EQ(row_count("Readings Data Table"), 1);
  auto rs = last_row();
  const db::DecayMatrix m = decode_decay_blob(rs.Fields("ReadingData").value().as_bytes(), 6);
  EXPECT_EQ(m.at(4, 2), 10);
  EXPECT_EQ(m.at(4, 3), 8);
  EXPECT_EQ(m.at(4, 4), 6);
  EXPECT_EQ(m.at(4, 1), 11);  // (150 - 80 + 18) / 8
  EXPECT_EQ(m.at(5, 1), m.at(3, 1));
  EXPECT_EQ(rs.Fields("ApparentResistivity").value().as_double(), 10);
}

TEST_F(ReadingStoreTest, ACsemMergeIntoAShorterStoredDecayTreatsMissingWindowsAsUnset) {
  const int32_t node = add_node("S");
  processing::current_window_set().FirstDelay = 2;
  ReadingWithTexts r = csem_reading(2, 10);
  r.NumSamples = 2;
  r.ReadingData.resize(2);
  ASSERT_EQ(store(node, r, 300, 0, 0), 0);
  ASSERT_EQ(store(node, csem_reading(6, 8), 300, 0, 0), 0);
  const db::DecayMatrix m =
      decode_decay_blob(last_row().Fields("ReadingData").value().as_bytes(), 6);
  EXPECT_EQ(m.at(4, 2), 10);
  EXPECT_EQ(m.at(4, 3), 8);
  EXPECT_LT(m.at(4, 4), -1e30);
  EXPECT_LT(m.at(4, 1), -1e30);  // windows 2 to 4 are not all set yet
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(ReadingStoreTest, AFailedStoreIsShownAndKeepsNoRow) {
  ReadingWithTexts r = surface_reading(0);
  r.RxModel = std::string(300, 'x');  // longer than its column
  EXPECT_EQ(store(add_node("S"), r), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while saving the data record: ", 0), 0u);
  EXPECT_EQ(row_count("Readings Data Table"), 0);
  EXPECT_EQ(reading_index().entry_count, 0);
}

TEST_F(ReadingStoreTest, AFailedStoreLeavesTheReadingsOutOfEditModeForTheNext) {
  const int32_t node = add_node("S");
  ASSERT_EQ(store(node, surface_reading(0)), 0);
  ReadingWithTexts bad = surface_reading(1);
  bad.RxModel = std::string(300, 'x');  // longer than its column
  EXPECT_EQ(store(node, bad), -1);
  EXPECT_EQ(db::survey_database().readings.rs.GetEditMode(), kestrine::dao::EditMode::None);
  // The next reading, a repeat of the stored one, is written as if nothing had failed.
  ReadingWithTexts repeat = surface_reading(0);
  repeat.Mx = 12;
  EXPECT_EQ(store(node, repeat, 1, 0), 0);
  EXPECT_EQ(row_count("Readings Data Table"), 1);
  EXPECT_EQ(last_row().Fields("Mx").value().as_double(), 12);
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

// A field found by its position is the field of that name also in a view opened again on
// other columns, and a column the view lacks raises the error it raised by name.
TEST_F(ReadingStoreTest, FieldsByNameFollowTheViewTheyAreAskedOf) {
  kestrine::dao::Recordset view = db().OpenRecordset("SELECT Mx, C1 FROM [Readings Data Table]");
  EXPECT_EQ(reading_field(view, "C1").name(), "C1");
  EXPECT_EQ(reading_field(view, "mx").name(), "Mx");
  view = db().OpenRecordset("SELECT C1, Mx FROM [Readings Data Table]");
  EXPECT_EQ(reading_field(view, "C1").name(), "C1");
  EXPECT_EQ(reading_field(view, "Mx").name(), "Mx");
  try {
    reading_field(view, "P1");
    ADD_FAILURE() << "a column the view lacks";
  } catch (const kestrine::dao::Error& e) {
    EXPECT_EQ(e.number(), kestrine::dao::err::ItemNotFound);
  }
}

}  // namespace
}  // namespace orvex::import::testing
