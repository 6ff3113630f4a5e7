// ELREC binary electrodes resolved through the stations table: the nearest station of a
// map position (with the question about a distant one, and the notice when nobody can
// answer it), and the line and station of DAS-coded positions.
#include "../support/dbmaint_stations_test_support.h"
#include "../support/elrec_binary_test_support.h"

#include "import/import_options.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_station_lookup.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvex::import::testing {
namespace {

using kestrine::prompt::Answer;

class ElrecStationLookupTest : public ElrecBinaryTestOn<dbmaint::testing::StationTablesTest> {
 protected:
  void SetUp() override {
    ElrecBinaryTestOn::SetUp();
    reset_elrec_coordinate_choices();
    dump_reader_state().elrec.elrec_file_version = 1;
  }
  void map_stations() {
    add_station(1, "25E", 100, 0, 0, 1000, 5000, 0);
    add_station(2, "25", 200, 0, 0, 1100, 5000, 0);
    add_station(3, "30N", 300, 0, 0, 1200, 6000, 0);
  }
  void das_stations() {
    add_station(1, "A", 0, 12300, 45, 0, 0, 0);
    add_station(2, "B", 0, 9900, 105, 0, 0, 0);
    add_station(3, "C", 0, -1200, -34, 0, 0, 0);
    add_station(4, "D", 0, 4, 123, 0, 0, 0);
  }
  ImportElectrode& electrode(int i) {
    ImportState& s = import_state();
    ImportDipole& d = i < 2 ? s.import_tx_dipole : s.import_rx_dipole;
    return i % 2 == 0 ? d.ElectrodeA : d.ElectrodeB;
  }
  void set_stations(double c1, double c2, double p1, double p2) {
    electrode(0).Station = c1;
    electrode(1).Station = c2;
    electrode(2).Station = p1;
    electrode(3).Station = p2;
  }
  std::array<double, 4> stations() {
    return {electrode(0).Station, electrode(1).Station, electrode(2).Station, electrode(3).Station};
  }
};

TEST_F(ElrecStationLookupTest, LineNumberOfAStationLabel) {
  const struct {
    const char* label;
    double number;
  } cases[] = {{"25E", 25}, {"1200N", 1200}, {"25", 25}, {"100", 100}, {"12.5w", 12.5}};
  for (const auto& c : cases) EXPECT_EQ(station_line_number(c.label), c.number) << c.label;
  EXPECT_THROW(station_line_number(" "), std::runtime_error);
}

TEST_F(ElrecStationLookupTest, RecordsTakeTheNearestStationOfTheirMapPositions) {
  map_stations();
  import_options().import_map_to_local = -1;
  ProsysRecord r;
  // C1 and C2 on Y 5000 (source 5), P1 and P2 on Y 6000 (source 7); C1 within the
  // rounding window of station 1.
  r.coordinates = {1000.5f, 1100, 1200, 1200, 5000, 0, 6000, 0};
  std::istringstream file(prosys_file({r}));
  const ReaderCall call = read_stream(220, file);
  EXPECT_EQ(call.status, 0);
  ASSERT_EQ(handed().size(), 1u);
  const HandedReading& h = handed()[0];
  EXPECT_EQ(h.stations, (std::array<double, 4>{100, 200, 300, 300}));
  EXPECT_EQ(h.x[0], 1000);  // the station's map position, not the record's
  EXPECT_EQ(h.y[0], 5000);
  EXPECT_EQ(h.tx_line, "25E");
  EXPECT_EQ(h.tx_number, 25);
  EXPECT_EQ(h.tx2_line, "25");
  EXPECT_EQ(import_state().import_tx_dipole.Line2Number, 25);  // the whole label, no letter
  EXPECT_EQ(h.rx_line, "30N");
  EXPECT_EQ(h.rx_number, 30);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ElrecStationLookupTest, ADistantStationIsAskedAboutWhileScanning) {
  map_stations();
  const std::array<double, 4> x{1010.05, 1100, 1200, 1200}, y{5000, 5000, 6000, 6000};
  std::string message;
  prompt_->queue_answer(Answer::No);
  EXPECT_EQ(lookup_stations_by_map_position(x, y, kScan, message), StationLookup::kFailed);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "Use C1 lookup distance of : 10.1\r    1010.1    5000.0\r    1000.0    5000.0");
  EXPECT_EQ(message, "Lookup failed for C1 electrode: 1010.1 5000.0");

  message.clear();
  prompt_->queue_answer(Answer::Yes);
  EXPECT_EQ(lookup_stations_by_map_position(x, y, kScan, message), StationLookup::kFound);
  EXPECT_EQ(stations(), (std::array<double, 4>{100, 200, 300, 300}));
  EXPECT_EQ(message, "");

  // Exactly 10 away is near enough.
  const std::array<double, 4> ten{1010, 1100, 1200, 1200};
  EXPECT_EQ(lookup_stations_by_map_position(ten, y, kScan, message), StationLookup::kFound);
  EXPECT_EQ(prompt_->unused_answers(), 0u);
}

TEST_F(ElrecStationLookupTest, ADistantStationKeepsTheReadingOutWhenNobodyIsAsked) {
  map_stations();
  const std::array<double, 4> x{1100, 1100, 1200, 1300}, y{5000, 5000, 6000, 6000};
  for (const int32_t action : {kImport, kExportListing}) {
    std::string message;
    import_window_state().text_pane.clear();
    EXPECT_EQ(lookup_stations_by_map_position(x, y, action, message), StationLookup::kSkipped);
    EXPECT_EQ(message, "");
    EXPECT_NE(pane().find("P2 at    1300.0    6000.0 lies 100.0 from the nearest station"),
              std::string::npos)
        << pane();
  }
  // Through the record reader: counted, neither listed nor handed on.
  import_options().import_map_to_local = -1;
  ProsysRecord r;
  r.coordinates = {1000, 1100, 1200, 1300, 5000, 0, 6000, 0};
  std::istringstream file(prosys_file({r, r}));
  const ReaderCall call = read_stream(220, file, kExportListing);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_EQ(call.reasons.count(ImportReason::NoStationNearby), 2);
  EXPECT_TRUE(handed().empty());
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ElrecStationLookupTest, ARefusedStationEndsTheFile) {
  map_stations();
  import_options().import_map_to_local = -1;
  ProsysRecord r;
  r.coordinates = {1000, 1100, 1200, 1250, 5000, 0, 6000, 0};
  prompt_->queue_answer(Answer::No);
  prompt_->queue_answer(Answer::Ok);
  std::istringstream file(prosys_file({r, r}));
  const ReaderCall call = read_stream(220, file);
  EXPECT_EQ(call.status, -2);
  EXPECT_EQ(call.reading_counter, 0);
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[1], "Lookup failed for P2 electrode: 1250.0 6000.0");
}

TEST_F(ElrecStationLookupTest, DasCodesSplitIntoLineAndStation) {
  das_stations();
  // 10005 matches only after one re-split; -1234 splits toward zero.
  set_stations(12345, 10005, 1234, 1234);
  std::string message;
  ASSERT_TRUE(lookup_das_stations(message)) << message;
  EXPECT_EQ(stations(), (std::array<double, 4>{45, 105, 4, 4}));
  const ImportState& s = import_state();
  EXPECT_EQ(s.import_tx_dipole.LineNumber, 12300);
  EXPECT_EQ(s.import_tx_dipole.Line, "12300E");
  EXPECT_EQ(s.import_tx_dipole.Line2Number, 9900);
  EXPECT_EQ(s.import_tx_dipole.Line2, "9900E");
  EXPECT_EQ(s.import_rx_dipole.LineNumber, 123);
  EXPECT_EQ(s.import_rx_dipole.Line, "123N");
  EXPECT_EQ(s.import_rx_dipole.Line2, "123N");

  set_stations(-1234, -1234, 1234, 1234);
  ASSERT_TRUE(lookup_das_stations(message)) << message;
  EXPECT_EQ(s.import_tx_dipole.LineNumber, -1200);
  EXPECT_EQ(s.import_tx_dipole.Line, "-1200E");
  EXPECT_EQ(electrode(0).Station, -34);
}

TEST_F(ElrecStationLookupTest, DasCodesWithoutAStationFail) {
  das_stations();
  db().Execute("DELETE FROM [Stations Table] WHERE ID = 2");
  survey().stations.rs.Requery();
  const struct {
    std::array<double, 4> codes;
    const char* message;
  } cases[] = {
      // Eleven tries, then the split before the re-splits is named.
      {{10005, 12345, 1234, 1234}, "Lookup failed for C1 electrode: 10000 / 5"},
      {{12345, 12345, 1234, 1244}, "Lookup failed for P2 electrode: 124 / 4"},
  };
  for (const auto& c : cases) {
    set_stations(c.codes[0], c.codes[1], c.codes[2], c.codes[3]);
    std::string message;
    EXPECT_FALSE(lookup_das_stations(message));
    EXPECT_EQ(message, c.message);
  }
  // Through a record: shown, and the file ends.
  import_options().import_das_decode = -1;
  ProsysRecord r;
  r.coordinates = {10005, 12345, 1234, 1234};
  prompt_->queue_answer(Answer::Ok);
  std::istringstream file(prosys_file({r}));
  EXPECT_EQ(read_stream(220, file).status, -2);
  EXPECT_EQ(prompt_->texts().back(), "Lookup failed for C1 electrode: 10000 / 5");
}

TEST_F(ElrecStationLookupTest, SignatureRecordsDecodeDasWithFixedDivisors) {
  // Transmitter lines keep their place value (divisor 100), receiver lines are the
  // quotient (divisor 10); each may be re-split once without changing the code.
  add_station(1, "A", 0, 12300, 45, 0, 0, 0);
  add_station(2, "B", 0, 12200, 145, 0, 0, 0);
  add_station(3, "C", 0, 4, 123, 0, 0, 0);
  add_station(4, "D", 0, 14, 122, 0, 0, 0);
  import_options().import_das_decode = -1;
  import_options().import_das_divisor = {1000, 1000};  // not used by these records
  ProsysRecord r;
  r.coordinates = {12345, 12345, 1234, 1234};
  std::istringstream file(signature_file(208, {r}));
  ASSERT_EQ(read_stream(208, file).status, 0);
  ASSERT_EQ(handed().size(), 1u);
  EXPECT_EQ(handed()[0].tx_line, "12300E");
  EXPECT_EQ(handed()[0].rx_line, "123N");
  EXPECT_EQ(handed()[0].stations, (std::array<double, 4>{45, 45, 4, 4}));

  // Found only after the re-split: line 12200 with station 145, line 122 with 14.
  db().Execute("DELETE FROM [Stations Table] WHERE ID IN (1, 3)");
  survey().stations.rs.Requery();
  handed().clear();
  std::istringstream again(signature_file(208, {r}));
  ASSERT_EQ(read_stream(208, again).status, 0);
  EXPECT_EQ(handed().at(0).tx_line, "12200E");
  EXPECT_EQ(handed()[0].rx_line, "122N");
  EXPECT_EQ(handed()[0].stations, (std::array<double, 4>{145, 145, 14, 14}));

  // Nothing after the re-split: the reading fails instead of taking an unchecked split.
  handed().clear();
  r.coordinates[0] = 50005;
  prompt_->queue_answer(Answer::Ok);
  std::istringstream third(signature_file(208, {r}));
  EXPECT_EQ(read_stream(208, third).status, -2);
  EXPECT_EQ(prompt_->texts().back(), "Lookup failed for C1 electrode: 50000 / 5");
}

TEST_F(ElrecStationLookupTest, SignatureType211TakesItsLinesFromThePairs) {
  map_stations();
  import_options().import_map_to_local = -1;
  ProsysRecord r;
  r.coordinates = {1000, 1100, 1200, 1200, 5000, 0, 6000, 0};
  for (const int32_t code : {211, 208}) {
    handed().clear();
    std::istringstream file(signature_file(code, {r}));
    ASSERT_EQ(read_stream(code, file).status, 0) << code;
    ASSERT_EQ(handed().size(), 1u);
    EXPECT_EQ(handed()[0].stations, (std::array<double, 4>{100, 200, 300, 300})) << code;
    // 211: the pairs' lines over the looked-up ones; the others keep the stations' lines.
    EXPECT_EQ(handed()[0].tx_line, code == 211 ? "5000" : "25E");
    EXPECT_EQ(handed()[0].rx_line, code == 211 ? "6000" : "30N");
  }
}

}  // namespace
}  // namespace orvex::import::testing
