// What the column data reader shows while it reads: the fixed-width listing of a scan
// or export, the pane kept below its size limit, the time taken, the progress bar and
// the yields to the window system.
#include "column_data_reader_test_support.h"

#include "import/readers/dump/reading_listing.h"

#include <algorithm>
#include <regex>

namespace orvex::import::testing {
namespace {

using ColumnDataListingTest = ColumnDataReaderTest;

// A Geosoft file of n dipole-dipole rows stepping 50 m.
std::string geosoft_rows(int32_t n) {
  std::string text = "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I MX\n";
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c1 = 50 * i;
    text += std::to_string(c1) + " " + std::to_string(c1 + 50) + " " + std::to_string(c1 + 100) +
            " " + std::to_string(c1 + 150) + " 12.5 1.2 5\n";
  }
  return text;
}

TEST_F(ColumnDataListingTest, HeadingAndRowWidths) {
  const std::string_view heading = kListingHeading.substr(0, kListingHeading.size() - 2);
  EXPECT_EQ(heading.size(), 129u);
  EXPECT_EQ(heading,
            "     Tx_line    Tx2_line     Rx_line    Rx2_line        c1        c2        p1       "
            " p2        Vp       TxI      AppRes       Mx");
  // A value as wide as its column gets a blank before it all the same: the columns never
  // run together.
  struct Case {
    double value;
    const char* station;  // format 0.0, width 10
    const char* vp;       // format 0.0000, width 10
    const char* mx;       // format 0.00, width 10
  } cases[] = {{-9999, "   -9999.0", " -9999.0000", "  -9999.00"},
               {12.25, "      12.3", "   12.2500", "     12.25"},
               {0, "       0.0", "    0.0000", "      0.00"}};
  for (const Case& c : cases) {
    db::ReadingRecord r;
    r.TxLine = "100N";
    r.Tx2Line = "100N";
    r.RxLine = "L200E";
    r.Rx2Line = "L200E";
    r.C1 = r.C2 = r.P1 = r.P2 = c.value;
    r.PrimaryVoltage = c.value;
    r.TransmitterCurrent = static_cast<float>(c.value);
    r.ApparentResistivity = c.value;
    r.Mx = c.value;
    const std::string row = listing_line(r, 10);
    const std::string station = c.station;
    const std::string expected = "        100N        100N       L200E       L200E" + station +
                                 station + station + station + c.vp + station + "  " + station +
                                 c.mx + "\r\n";
    EXPECT_EQ(row, expected) << c.value;
    // The dump listings keep their 9-wide Mx.
    EXPECT_EQ(listing_line(r).size(), row.size() - 1) << c.value;
  }
}

TEST_F(ColumnDataListingTest, ScanListsEveryReadingUnderTheHeading) {
  const ReaderCall call = read(geosoft_rows(3), kExportListing);
  ASSERT_EQ(call.reading_counter, 3);
  const std::string& text = pane();
  ASSERT_TRUE(text.starts_with(kListingHeading));
  const std::string first = text.substr(kListingHeading.size(), 132);
  EXPECT_EQ(first.substr(48, 40), "       0.0      50.0     100.0     150.0");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 3 + 1);
}

TEST_F(ColumnDataListingTest, FullPaneReplacedAtFlushFinalFlushAppends) {
  const std::string full(256001, 'x');
  // 40 rows: the waiting listing passes 4096 characters once, and the pane, full, is
  // replaced; the rest follows by appending.
  import_window_state().text_pane = full;
  ReaderCall call = read(geosoft_rows(40), kScan);
  ASSERT_EQ(call.reading_counter, 40);
  EXPECT_TRUE(pane().starts_with(kListingHeading));
  EXPECT_EQ(std::count(pane().begin(), pane().end(), '\n'), 1 + 40 + 1);
  // A short listing waits for the end, which appends whatever the pane holds.
  fresh_reader_state();
  import_window_state().text_pane = full;
  call = read(geosoft_rows(2), kScan);
  ASSERT_EQ(call.reading_counter, 2);
  EXPECT_TRUE(pane().starts_with(full));
  EXPECT_EQ(pane().substr(full.size(), kListingHeading.size()), kListingHeading);
}

TEST_F(ColumnDataListingTest, TimingReport) {
  const std::regex seconds("[0-9]+\\.[0-9]s");
  for (int32_t action : {kScan, kExportListing}) {
    fresh_reader_state();
    read(geosoft_rows(2), action);
    const size_t at = pane().rfind("\r\nTime taken: ");
    ASSERT_NE(at, std::string::npos) << action;
    EXPECT_TRUE(std::regex_match(pane().substr(at + 14), seconds)) << pane().substr(at);
  }
  fresh_reader_state();
  read(geosoft_rows(2), kImport);
  const char* titles[] = {"Time taken: ",      "Read Data: ",           "Store Data: ",
                          "Locate Data pos: ", "Locate Rev Data pos: ", "Save record: ",
                          "Add Location: ",    "Check repeats: ",       "Reselect record: "};
  std::string report = pane();
  ASSERT_TRUE(report.starts_with("\r\n")) << report;
  report = report.substr(2);
  for (const char* title : titles) {
    const size_t end = report.find("\r\n");
    const std::string line = report.substr(0, end);
    ASSERT_TRUE(line.starts_with(title)) << line;
    EXPECT_TRUE(std::regex_match(line.substr(std::string(title).size()), seconds)) << line;
    report = end == std::string::npos ? std::string() : report.substr(end + 2);
    if (std::string(title) == "Reselect record: ") {
      EXPECT_EQ(end, std::string::npos);
    }
  }
}

TEST_F(ColumnDataListingTest, ProgressRisesByWholePercentsThenResets) {
  const int32_t rows = 300;
  const ReaderCall call = read(geosoft_rows(rows), kImport);
  ASSERT_EQ(call.reading_counter, rows);
  const std::vector<double> f = progress_->fractions();
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(f.front(), 0);
  EXPECT_EQ(f.back(), 0);
  const std::vector<double> shown(f.begin() + 2, f.end() - 1);
  ASSERT_FALSE(shown.empty());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_LE(shown[i], 1.0);
    EXPECT_DOUBLE_EQ(shown[i] * 100, std::round(shown[i] * 100)) << shown[i];
    if (i > 0) {
      EXPECT_GT(shown[i], shown[i - 1]);
    }
  }
  EXPECT_EQ(shown.back(), 1.0);
  // Once before reading, after every data line and after every change of the bar.
  EXPECT_EQ(yields_, 1 + rows + int32_t(shown.size()));
}

TEST_F(ColumnDataListingTest, EmptyFileEndsWithoutMessage) {
  import_window_state().text_pane = "before";
  ReaderCall call;
  call.action = kScan;
  read_data(call, "");
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(call.reading_counter, 0);
  EXPECT_TRUE(prompt_->shown().empty());
  EXPECT_EQ(pane(), "before");
  EXPECT_EQ(progress_->fractions().back(), 0);
}

}  // namespace
}  // namespace orvex::import::testing
