// Reading a Geosoft database held by the counting GX double into readings: the columns
// of a row, line names, the direction of a line's label, the listing, stores, refused
// rows, and every handle of the read released on each way out.
#include "gdb_reader_test_support.h"

#include "import/completion/reading_geometry.h"
#include "import/readers/dump/reading_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

class GdbDatabaseReaderTest : public GdbReaderTest {
 protected:
  // Keeps the column samples of every row the builder hands to the geometry set-up.
  void record_rows() {
    geometry_ = [this](int32_t& status) {
      const ColumnMapping& m = import_state().column_mapping;
      rows_seen_.emplace_back(m.column_samples.begin() + 1,
                              m.column_samples.begin() + 1 + m.column_count);
      real_geometry(status);
    };
  }
  std::vector<std::string> column_names() const {
    const ColumnMapping& m = import_state().column_mapping;
    return {m.column_names.begin() + 1, m.column_names.begin() + 1 + m.column_count};
  }
  long stored(const std::string& where = "1 = 1") {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE " + where);
    return rs.Fields("N").value().as_long();
  }
  static void real_geometry(int32_t& status) {
    set_reading_geometry(import_dipole_places(), status);
  }
  // Without second lines given, the reading leaves the set-up with both unset, and the
  // labels it had are to go unused.
  void geometry_for_case(bool given) {
    geometry_ = nullptr;
    if (!given)
      geometry_ = [](int32_t& status) {
        real_geometry(status);
        db::ReadingWithTexts& r = db::current_reading();
        r.Tx2Line = r.Rx2Line = "999N";
        r.Tx2LineNumber = r.Rx2LineNumber = db::kNullValue;
      };
  }
  std::vector<std::vector<std::string>> rows_seen_;
};

constexpr double kGdbDummy = std::numeric_limits<double>::quiet_NaN();

TEST_F(GdbDatabaseReaderTest, LineNamesBecomeLabels) {
  struct Case {
    const char* name;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{"L100", "100"},
                                         {"L100.1", "100"},
                                         {"100", "100"},
                                         {"100.5", "100"},
                                         {"Line7", "ine7"},
                                         {"L", ""},
                                         {".5", ""},
                                         {"", ""}})
    EXPECT_EQ(gdb_line_label(c.name), c.label) << c.name;
}

TEST_F(GdbDatabaseReaderTest, RowsCarryTheLineNameAndEveryChannelInListOrder) {
  dipole_line("L100.1", 2);
  auto& ip = gx_->add_array_channel("IP", 3);
  ip.rows["L100.1"] = {{1.5, 2.5, 3.5}};  // one row: shorter than the line
  channel("C_1Y", {{"L100.1", {0.0, 0.0}}});
  ASSERT_TRUE(open_and_map());
  // A channel listed that the database cannot find.
  util::ImportField ghost;
  ghost.name = "GHOST";
  ghost.attributes = {-99999, 1, 1, 11, 1, 0};
  import_state().import_field_list.fields.push_back(ghost);
  import_state().column_mapping.column_names[++import_state().column_mapping.column_count] =
      "GHOST";
  EXPECT_EQ(column_names(),
            (std::vector<std::string>{"LineNumber", "C1", "C2", "P1", "P2", "VP", "I", "RES", "MX",
                                      "IP1", "IP2", "IP3", "C1Y", "GHOST"}));
  record_rows();
  const GdbReadResult r = read(kScan);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 2);
  ASSERT_EQ(rows_seen_.size(), 2u);
  EXPECT_EQ(rows_seen_[0],
            (std::vector<std::string>{"100", "100", "125", "175", "200", "10", "1000", "200", "5",
                                      "1.5", "2.5", "3.5", "0", "*"}));
  EXPECT_EQ(rows_seen_[1], (std::vector<std::string>{"100", "125", "150", "200", "225", "11",
                                                     "1000", "201", "6", "*", "*", "*", "0", "*"}));
  EXPECT_EQ(live_read_handles(), 0);
  EXPECT_EQ(gx_->live(GdbKind::database), 1);
}

TEST_F(GdbDatabaseReaderTest, PlainChannelShorterThanTheLineReadsAsMissing) {
  dipole_line("L100", 2);
  channel("C1Y", {{"L100", {0.0}}});
  ASSERT_TRUE(open_and_map());
  record_rows();
  read(kScan);
  ASSERT_EQ(rows_seen_.size(), 2u);
  EXPECT_EQ(rows_seen_[0].back(), "0");
  EXPECT_EQ(rows_seen_[1].back(), "*");
}

TEST_F(GdbDatabaseReaderTest, ScanListsEveryAcceptedReading) {
  dipole_line("L100", 3);
  dipole_line("L200", 2);
  ASSERT_TRUE(open_and_map());
  import_window_state().text_pane = "Scanning : survey.gdb\r\n";
  const GdbReadResult r = read(kScan);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 5);
  EXPECT_EQ(r.readings, 5);
  EXPECT_EQ(import_window_state().count_box, "5");
  const std::vector<std::string> lines = pane_lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Scanning : survey.gdb");
  EXPECT_EQ(lines[1] + "\r\n", std::string(kListingHeading));
  // The resistivity is the builder's, from Vp, current and the dipole-dipole factor
  // (pi 25 2 3 4 0.01 = 18.85).
  EXPECT_EQ(lines[2],
            "        100N        100N        100N        100N     100.0     125.0     175.0"
            "     200.0   10.0000    1000.0        18.8     5.00");
  EXPECT_EQ(lines[6].substr(0, 12), "        200N");
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 129u) << lines[i];
  EXPECT_EQ(stored(), 0);
  EXPECT_TRUE(dump_reader_state().import_listing_text.empty());
  EXPECT_EQ(live_read_handles(), 0);
}

TEST_F(GdbDatabaseReaderTest, FirstLineOnlyStopsAfterIt) {
  dipole_line("L100", 3);
  dipole_line("L200", 2);
  ASSERT_TRUE(open_and_map());
  const GdbReadResult r = read(kReadNamesOnly, true, -5);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(live_read_handles(), 0);
}

TEST_F(GdbDatabaseReaderTest, DatabaseWithoutLinesOrChannelsReadsNothing) {
  // Channels but no lines.
  channel("C1", {});
  channel("P1", {});
  int32_t status = 0;
  open_geosoft_database(path("survey.gdb"), status);
  ASSERT_EQ(status, 0);
  import_state().import_field_list.source_type = util::field_source_geosoft;
  util::get_field_list(import_state().import_field_list);
  GdbReadResult r = read(kScan, false, -5);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 0);
  EXPECT_EQ(r.readings, 0);
  // Lines, but only the line entry in the field list: no channel gives a row.
  dipole_line("L100", 2);
  import_state().import_field_list.fields.resize(1);
  r = read(kScan, false, -5);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 0);
  EXPECT_EQ(r.readings, 0);
  EXPECT_EQ(live_read_handles(), 0);
}

TEST_F(GdbDatabaseReaderTest, FlushedListingExtendsOrReplacesThePane) {
  dipole_line("L100", 40);  // 40 lines of 131 characters: past 4096 once
  ASSERT_TRUE(open_and_map());
  struct Case {
    std::size_t pane_before;
    bool kept;
  };
  // Each flush looks at the pane as it then is: past 256000 characters it starts afresh.
  for (const Case& c : std::vector<Case>{{10, true}, {256001, false}}) {
    std::string& pane = import_window_state().text_pane;
    pane.assign(c.pane_before, 'x');
    read(kScan);
    const std::string text = import_window_state().text_pane;
    EXPECT_EQ(text.starts_with(std::string(c.pane_before, 'x')), c.kept) << c.pane_before;
    // Everything listed reaches the pane: the heading and 40 lines.
    const std::size_t listed = kListingHeading.size() + 40 * 131;
    EXPECT_EQ(text.size(), (c.kept ? c.pane_before : 0) + listed) << c.pane_before;
    EXPECT_TRUE(text.ends_with("44.00\r\n")) << c.pane_before;
  }
}

TEST_F(GdbDatabaseReaderTest, FirstRowGivesALabelWithoutLetterItsDirection) {
  struct Case {
    const char* label;
    double number;
    std::vector<const char*> columns;  // C1Y and C1X values, null: no such channel
    int16_t direction_given;
    const char* rx_given;  // null: the Rx line follows the Tx line
    const char* tx_expected;
    const char* rx_expected;
  };
  const std::vector<Case> cases = {
      {"100", 100, {"0", nullptr}, 0, nullptr, "100N", "100N"},
      {"-100", -100, {"0", nullptr}, 0, nullptr, "100S", "100S"},
      {"100", 100, {nullptr, "0"}, 0, nullptr, "100E", "100E"},
      {"-100", -100, {nullptr, "0"}, 0, nullptr, "100W", "100W"},
      // A local Y that is no number leaves it to the local X.
      {"100", 100, {"*", "0"}, 0, nullptr, "100E", "100E"},
      // A label with its letter, or a direction the import window fixed, is not touched.
      {"100e", 100, {"0", nullptr}, 0, nullptr, "100e", "100e"},
      {"100", 100, {nullptr, "0"}, -1, nullptr, "100N", "100N"},
      // An Rx line given in the import window stays.
      {"100", 100, {"0", nullptr}, 0, "300N", "100N", "300N"},
  };
  for (const Case& c : cases) {
    gx_->channels.clear();
    gx_->lines.clear();
    dipole_line("L900", 1);
    if (c.columns[0])
      channel("C1Y", {{"L900", {c.columns[0] == std::string("*") ? kGdbDummy : 0.0}}});
    if (c.columns[1]) channel("C1X", {{"L900", {100.0}}});
    kestrine::gx::reset_gx_state();
    gx_->opened.clear();
    ASSERT_TRUE(open_and_map());
    ImportOptions& o = import_options();
    o.import_line_direction_given = c.direction_given;
    o.import_line_direction = c.direction_given != 0 ? 1 : 0;
    ImportDipole& tx = import_state().import_tx_dipole;
    ImportDipole& rx = import_state().import_rx_dipole;
    tx.LineFixed = -1;
    tx.Line = c.label;
    tx.LineNumber = c.number;
    rx.LineFixed = c.rx_given ? -1 : 0;
    rx.Line = c.rx_given ? c.rx_given : "";
    read(kScan);
    EXPECT_EQ(tx.Line, c.tx_expected) << c.label << " " << (c.columns[0] ? "Y" : "X");
    EXPECT_EQ(rx.Line, c.rx_expected) << c.label;
    EXPECT_EQ(live_read_handles(), 0);
    close_geosoft_database();
  }
}

TEST_F(GdbDatabaseReaderTest, ImportStoresEachAcceptedReadingWithItsDipoles) {
  dipole_line("L100", 3);
  // The same three readings again on a second line of the same name: stored as new rows.
  dipole_line("L100.2", 3);
  channel("USEDATA", {{"L100", {1.0, 0.0, 1.0}}, {"L100.2", {1.0, 1.0, 1.0}}});
  ASSERT_TRUE(open_and_map());
  import_options().import_skip_bad_data = -1;
  const GdbReadResult r = read(kImport);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows, 6);
  // The reading its operator skipped is counted and listed, not stored, and the summary is
  // told why.
  EXPECT_EQ(r.readings, 6);
  EXPECT_EQ(r.reasons.count(ImportReason::MarkedBadByOperator), 1);
  EXPECT_EQ(pane_lines().size(), 7u);
  EXPECT_EQ(stored(), 5);
  EXPECT_EQ(stored("C1 = 100 AND C2 = 125 AND P1 = 175 AND P2 = 200"), 2);
  auto rs = db().OpenRecordset(
      "SELECT TxLine, Tx2Line, RxLine, Rx2Line, TxLineNumber, Tx2LineNumber, Rx2LineNumber, "
      "Dipole FROM [Readings Data Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("Tx2Line").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("RxLine").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("Rx2Line").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("Tx2LineNumber").value().as_double(), 100);
    EXPECT_EQ(rs.Fields("Rx2LineNumber").value().as_double(), 100);
    EXPECT_FLOAT_EQ(static_cast<float>(rs.Fields("Dipole").value().as_double()), 25);
  }
  EXPECT_EQ(live_read_handles(), 0);
}

// Second lines the row gives are stored as they are; second lines it left unset (-99999)
// are stored as the first lines.
TEST_F(GdbDatabaseReaderTest, SecondLinesAreStoredOrRepeatTheFirst) {
  struct Case {
    bool given;
    const char* tx2;
    double tx2_number;
    const char* rx2;
    double rx2_number;
  };
  for (const Case& c :
       std::vector<Case>{{true, "200N", 200, "300N", 300}, {false, "100N", 100, "100N", 100}}) {
    db().Execute("DELETE FROM [Readings Data Table]");
    gx_->channels.clear();
    gx_->lines.clear();
    dipole_line("L100", 1);
    if (c.given) {
      channel("LINETX2", {{"L100", {std::string("200N")}}}, -8);
      channel("LINERX2", {{"L100", {std::string("300N")}}}, -8);
    }
    kestrine::gx::reset_gx_state();
    ASSERT_TRUE(open_and_map());
    geometry_for_case(c.given);
    ASSERT_EQ(read(kImport).readings, 1);
    geometry_ = nullptr;
    auto rs = db().OpenRecordset(
        "SELECT TxLine, Tx2Line, Tx2LineNumber, Rx2Line, Rx2LineNumber FROM [Readings Data "
        "Table]");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("Tx2Line").value().as_text(), c.tx2);
    EXPECT_EQ(rs.Fields("Tx2LineNumber").value().as_double(), c.tx2_number);
    EXPECT_EQ(rs.Fields("Rx2Line").value().as_text(), c.rx2);
    EXPECT_EQ(rs.Fields("Rx2LineNumber").value().as_double(), c.rx2_number);
    close_geosoft_database();
  }
}

TEST_F(GdbDatabaseReaderTest, FailedStoreEndsTheReadWithItsStatus) {
  dipole_line("L100", 3);
  ASSERT_TRUE(open_and_map());
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse_gdb_rows BEFORE INSERT ON [Readings Data Table] "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const GdbReadResult r = read(kImport);
  EXPECT_EQ(r.status, -1);
  // The row that could not be stored is not counted as read.
  EXPECT_EQ(r.rows, 0);
  EXPECT_EQ(r.readings, 1);
  EXPECT_EQ(stored(), 0);
  EXPECT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(live_read_handles(), 0);
  prompt_->clear();
}

// A row the builder refuses with a message in a scan is listed with it and the read goes
// on, so that a scan counts what the import of the same database stores.
TEST_F(GdbDatabaseReaderTest, RefusedRowIsListedAndTheReadGoesOn) {
  dipole_line("L100", 4);
  find_channel("C1")->rows["L100"][1] = {kGdbDummy};
  find_channel("C2")->rows["L100"][1] = {kGdbDummy};
  ASSERT_TRUE(open_and_map());
  const GdbReadResult scan = read(kScan);
  EXPECT_EQ(scan.status, 0);
  EXPECT_EQ(scan.rows, 4);
  EXPECT_EQ(scan.readings, 3);
  const std::vector<std::string> lines = pane_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].size(), 129u);
  EXPECT_EQ(
      lines[2],
      "Transmitter C1 location : -99999.0 on line 2 is invalid. This reading will be skipped");
  EXPECT_EQ(lines[3].size(), 129u);
  EXPECT_EQ(lines[4].size(), 129u);
  import_window_state().text_pane.clear();
  const GdbReadResult import = read(kImport);
  EXPECT_EQ(import.status, 0);
  EXPECT_EQ(import.readings, scan.readings);
  EXPECT_EQ(stored(), 3);
  EXPECT_EQ(live_read_handles(), 0);
}

// A coordinate no whole number holds gives no line label: the row is refused with its
// column and listed, the read goes on, and nothing of the row is stored.
TEST_F(GdbDatabaseReaderTest, CoordinateBeyondEveryLineLabelIsRefused) {
  gx_->lines.push_back("L100");
  const std::vector<std::pair<const char*, std::vector<GdbValue>>> columns = {
      {"C1X", {0.0, 25.0, 50.0}},     {"C1Y", {100.0, 100.0, 100.0}},
      {"C2X", {25.0, 50.0, 75.0}},    {"C2Y", {100.0, 100.0, 100.0}},
      {"P1X", {75.0, 100.0, 125.0}},  {"P1Y", {100.0, 1e308, 100.0}},
      {"P2X", {100.0, 125.0, 150.0}}, {"P2Y", {100.0, 100.0, 100.0}},
      {"VP", {10.0, 11.0, 12.0}},     {"I", {1000.0, 1000.0, 1000.0}}};
  for (const auto& [name, values] : columns) channel(name, {{"L100", values}});
  ASSERT_TRUE(open_and_map());
  for (int32_t action : {kScan, kImport}) {
    import_window_state().text_pane.clear();
    const GdbReadResult r = read(action);
    EXPECT_EQ(r.status, 0) << action;
    EXPECT_EQ(r.rows, 3) << action;
    EXPECT_EQ(r.readings, 2) << action;
    const std::string& pane = import_window_state().text_pane;
    const size_t at = pane.find("Line 2 refused: column ");
    ASSERT_NE(at, std::string::npos) << pane;
    const std::string refusal = pane.substr(at, pane.find("\r\n", at) - at);
    EXPECT_NE(refusal.find(" (P1Y) holds 1"), std::string::npos) << refusal;
    EXPECT_TRUE(refusal.ends_with("e+308, which gives no line label")) << refusal;
  }
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(stored("RxLine LIKE '%Inf%' OR TxLine LIKE '%Inf%'"), 0);
  EXPECT_EQ(live_read_handles(), 0);
}

TEST_F(GdbDatabaseReaderTest, UndecodableRowEndsTheReadWithItsMessage) {
  dipole_line("L100", 3);
  channel("LINETX", {{"L100", {std::string("N"), std::string("N"), std::string("N")}}}, -8);
  ASSERT_TRUE(open_and_map());
  const GdbReadResult r = read(kImport);
  EXPECT_EQ(r.status, -2);
  EXPECT_EQ(r.rows, 1);
  EXPECT_EQ(r.readings, 0);
  const std::vector<std::string> lines = pane_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + "\r\n", std::string(kListingHeading));
  EXPECT_TRUE(lines[1].starts_with("An error occurred while decoding")) << lines[1];
  EXPECT_EQ(live_read_handles(), 0);
}

TEST_F(GdbDatabaseReaderTest, DatabaseFailuresAreShownAndReleaseEverything) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> failing;
    std::string description;
  };
  const std::vector<Case> cases = {
      {{"L100", "L"}, {}, "The name of line 2 is empty"},
      {{"L100"}, {"Std_GetChanVV_DB"}, "Std_GetChanVV_DB failed"},
      {{"L100"}, {"Std_GetChanVA_DB"}, "Std_GetChanVA_DB failed"},
      {{"L100"}, {"Std_GetVV_VA"}, "Std_GetVV_VA failed"},
      {{"L100"}, {"Std_iLength_VV"}, "Std_iLength_VV failed"},
      {{"L100"}, {"Std_LockSymb_DB"}, "Std_LockSymb_DB failed"},
      {{"L100"}, {"Std_iGetChanType_DB"}, "Std_iGetChanType_DB failed"},
      {{"L100"}, {"Std_CreateExt_VV"}, "Std_CreateExt_VV failed"},
      {{"L100"}, {"Std_CreateExt_VA"}, "Std_CreateExt_VA failed"},
      {{"L100"}, {"Std_FindSymb_DB"}, "Std_FindSymb_DB failed"},
      {{"L100"}, {"Std_Create_LST"}, "Std_Create_LST failed"},
      {{"L100"}, {"Std_SymbLST_DB"}, "Std_SymbLST_DB failed"},
      {{"L100"}, {"Std_GtItem_LST"}, "Std_GtItem_LST failed"},
      {{"L100"}, {"Std_iGetInt_LST"}, "Std_iGetInt_LST failed"},
  };
  for (const Case& c : cases) {
    gx_->channels.clear();
    gx_->lines.clear();
    for (const std::string& line : c.lines) dipole_line(line, 2);
    auto& ip = gx_->add_array_channel("IP", 2);
    ip.rows["L100"] = {{1.0, 2.0}, {3.0, 4.0}};
    kestrine::gx::reset_gx_state();
    ASSERT_TRUE(open_and_map());
    gx_->failing_calls = {c.failing.begin(), c.failing.end()};
    prompt_->clear();
    import_window_state().text_pane.clear();
    const GdbReadResult r = read(kScan, false, 7);
    gx_->failing_calls.clear();
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{"An error occurred while reading the Geosoft database: " +
                                       c.description});
    // The status stays as it was; what was listed reaches the pane.
    EXPECT_EQ(r.status, 7) << c.description;
    EXPECT_TRUE(pane_lines().at(0) + "\r\n" == kListingHeading) << c.description;
    EXPECT_EQ(live_read_handles(), 0) << c.description;
    EXPECT_EQ(gx_->live(GdbKind::database), 1) << c.description;
    close_geosoft_database();
    EXPECT_EQ(gx_->live(GdbKind::database), 0) << c.description;
  }
  // The readings of the first line were listed before the empty name ended the read.
}

TEST_F(GdbDatabaseReaderTest, RowOfMoreValuesThanColumnsFailsTheRead) {
  gx_->lines = {"L100"};
  auto& wide = gx_->add_array_channel("WIDE", kColumnSlots);
  wide.rows["L100"] = {std::vector<GdbValue>(kColumnSlots, 1.0)};
  int32_t status = 0;
  open_geosoft_database(path("survey.gdb"), status);
  ASSERT_EQ(status, 0);
  import_state().import_field_list.source_type = util::field_source_geosoft;
  util::get_field_list(import_state().import_field_list);
  const GdbReadResult r = read(kScan);
  EXPECT_EQ(r.rows, 1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred while reading the Geosoft database: A row "
                                     "holds more than 2560 values"});
  EXPECT_EQ(live_read_handles(), 0);
  prompt_->clear();
}

}  // namespace
}  // namespace orvex::import::testing
