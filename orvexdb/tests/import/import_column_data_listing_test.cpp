// What the column data reader shows while it reads: the fixed-width listing of a scan
// or export, the pane kept below its size limit, the time taken, the progress bar and
// the yields to the window system.
#include "column_data_reader_test_support.h"

#include "import/readers/dump/reading_listing.h"

#include <algorithm>
#include <chrono>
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
    db::ReadingWithTexts r;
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

TEST_F(ColumnDataListingTest, YieldsPacedByTheClock) {
  // An interval longer than any read: the paced yield runs at the first line only.
  util::set_paced_yield_interval(std::chrono::hours(1));
  const int32_t rows = 300;
  const ReaderCall call = read(geosoft_rows(rows), kImport);
  ASSERT_EQ(call.reading_counter, rows);
  const std::vector<double> f = progress_->fractions();
  ASSERT_GE(f.size(), 4u);
  const auto shown = static_cast<int32_t>(f.size()) - 3;
  // Once before reading, once at the first line and after every change of the bar.
  EXPECT_EQ(yields_, 1 + 1 + shown);
}

// A listing line's size as worked out without writing its numbers is the size of the line
// written, on both sides of every column's width.
TEST_F(ColumnDataListingTest, LineSizeIsTheWrittenLinesSize) {
  const double values[] = {0,         -0.0,       0.04,      -0.04,      12.25,    -9999,
                           99.94,     99.96,      998.99,    -998.99,    999.0,    9998.99,
                           99998.96,  999997.9,   999998.96, -999998.96, 999999.0, 1e7 - 1.5,
                           1e7 - 0.5, 123456789., -1e32,     1e32,       2.5e15,   -7.77e-5};
  const char* labels[] = {"", "100N", "L200E-4500.5", "a longer label", "Ligne \xc3\xa9t\xc3\xa9"};
  const util::DisplaySeparators separators = util::display_separators();
  for (const double v : values)
    for (const char* label : labels) {
      ListedReading r;
      r.lines = {label, "100N", label, ""};
      r.stations = {v, -v, v / 10, v * 10};
      r.primary_voltage = v / 100;
      r.current = v;
      r.resistivity = v * 3;
      r.mx = v / 7;
      for (const int32_t mx_width : {9, 10})
        EXPECT_EQ(listing_line_size(r, mx_width, separators), listing_line(r, mx_width).size())
            << v << " " << label << " " << mx_width << "\n"
            << listing_line(r, mx_width);
    }
}

// A file of n rows as geosoft_rows gives them, every refused_every-th row (from the first)
// holding a voltage that is no number; 0 refuses none.
std::string geosoft_rows_refusing(int32_t n, int32_t refused_every) {
  std::string text = "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I MX\n";
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c1 = 50 * i;
    const bool refused = refused_every > 0 && i % refused_every == 0;
    text += std::to_string(c1) + " " + std::to_string(c1 + 50) + " " + std::to_string(c1 + 100) +
            " " + std::to_string(c1 + 150) + (refused ? " 12.5x" : " 12.5") + " 1.2 " +
            std::to_string(i % 97) + "." + std::to_string(i % 10) + "\n";
  }
  return text;
}

// A scan long enough for the pane to start afresh several times leaves the pane that
// listing every reading line by line would have left, the lines of refused rows in their
// places.
TEST_F(ColumnDataListingTest, ScanPaneAsListingEveryLineWouldLeaveIt) {
  struct Case {
    int32_t rows;
    int32_t refused_every;
    std::size_t pane_before;
  } cases[] = {{6000, 0, 0}, {6000, 997, 255000}, {6000, 1, 10}, {40, 0, 256001}, {3, 0, 0}};
  for (const Case& c : cases) {
    const std::string text = geosoft_rows_refusing(c.rows, c.refused_every);
    fresh_reader_state();
    stored_.clear();
    read(text, kImport);
    const std::vector<StoredColumnReading> readings = stored_;
    fresh_reader_state();
    const std::string before(c.pane_before, 'x');
    import_window_state().text_pane = before;
    const ReaderCall call = read(text, kScan);
    ASSERT_EQ(call.reading_counter, static_cast<int32_t>(readings.size())) << c.rows;
    const std::string scanned = pane();
    const std::size_t report = scanned.rfind("\r\nTime taken: ");
    ASSERT_NE(report, std::string::npos);

    // Every refusal says the same after its line number; the pane shows the last ones.
    std::string why;
    if (c.refused_every > 0) {
      const std::size_t at = scanned.rfind(" refused: ");
      ASSERT_NE(at, std::string::npos);
      why = scanned.substr(at, scanned.find("\r\n", at) + 2 - at);
    }

    // The same lines added one by one, as a listing of every line does.
    import_window_state().text_pane = before;
    dump_reader_state().import_listing_text.clear();
    add_to_listing(kListingHeading);
    std::size_t next = 0;
    for (int32_t i = 0; i < c.rows; ++i) {
      if (c.refused_every > 0 && i % c.refused_every == 0) {
        // The header's two lines come first.
        const std::string message = "Line " + std::to_string(i + 3) + why;
        if (!dump_reader_state().import_listing_text.empty()) flush_listing(PaneFlush::Append);
        import_window_state().text_pane += message;
        continue;
      }
      ASSERT_LT(next, readings.size());
      add_to_listing(listing_line(readings[next++].reading, 10));
    }
    if (!dump_reader_state().import_listing_text.empty()) flush_listing(PaneFlush::Append);
    const std::string& listed = import_window_state().text_pane;
    EXPECT_EQ(report, listed.size()) << c.rows;
    EXPECT_TRUE(scanned.compare(0, report, listed) == 0) << c.rows << " " << c.refused_every;
    if (c.rows == 6000 && c.refused_every != 1) {
      // The pane started afresh: it holds the last part of the listing only.
      EXPECT_LT(report, 300000u);
    }
  }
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
