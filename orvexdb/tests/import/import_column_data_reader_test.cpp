// The column data reader over small files of each header kind: readings counted, built
// and stored, lines counted, header lines inside the data scanned again.
#include "column_data_reader_test_support.h"

#include "import/driver/import_file_types.h"
#include "import/readers/columns/column_row_split.h"
#include "import/readers/columns/data/column_data_line.h"
#include "import/readers/dump/reading_listing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

struct ColumnFileReading {
  const char* tx_line;
  const char* rx_line;
  double c1, c2, p1, p2;
  double vp, current, mx;
};

// Apparent resistivity of a surface four-electrode reading on one line (Vp in mV, I in A).
double surface_resistivity(const ColumnFileReading& r) {
  const double g = 1 / std::fabs(r.c1 - r.p1) - 1 / std::fabs(r.c1 - r.p2) -
                   1 / std::fabs(r.c2 - r.p1) + 1 / std::fabs(r.c2 - r.p2);
  return 2 * 3.14159265358979 / std::fabs(g) * r.vp / r.current;
}

void expect_column_reading(const db::ReadingWithTexts& got, const ColumnFileReading& want,
                           const std::string& what) {
  EXPECT_EQ(got.TxLine, want.tx_line) << what;
  EXPECT_EQ(got.RxLine, want.rx_line) << what;
  EXPECT_DOUBLE_EQ(got.C1, want.c1) << what;
  EXPECT_DOUBLE_EQ(got.C2, want.c2) << what;
  EXPECT_DOUBLE_EQ(got.P1, want.p1) << what;
  EXPECT_DOUBLE_EQ(got.P2, want.p2) << what;
  EXPECT_NEAR(got.PrimaryVoltage, want.vp, 1e-6) << what;
  EXPECT_NEAR(got.TransmitterCurrent, want.current, 1e-6) << what;
  EXPECT_NEAR(got.ApparentResistivity, surface_resistivity(want), 0.01) << what;
  EXPECT_NEAR(got.Mx, want.mx, 1e-6) << what;
}

struct ColumnKindCase {
  const char* kind;
  std::string text;
  int32_t file_type;
  int32_t readings;
  ColumnFileReading first;
  ColumnFileReading last;
  int32_t lines;
};

const std::vector<ColumnKindCase>& column_kind_cases() {
  static const std::vector<ColumnKindCase> cases = {
      {"Geosoft XYZ with LINE headers, ending in one",
       "/ Geosoft XYZ export\nLINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I RES MX\n"
       "0 50 100 150 12.5 1.2 100.5 5.25\n50 100 150 200 8.25 1.1 110 6.5\n"
       "LINE 200N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I RES MX\n"
       "0 50 100 150 20 1 90 4\nLINE 300N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\n",
       kFileTypeKeywordColumns,
       3,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5.25},
       {"200N", "200N", 0, 50, 100, 150, 20, 1, 4},
       3},
      // A header line inside the data is known in any letter case.
      {"headered columns with header lines of mixed case inside the data",
       "line 100n\nC1 C2 P1 P2 VP I MX\n0 50 100 150 12.5 1.2 5\nLiNe: 200n\n"
       "C1 C2 P1 P2 VP I MX\n50 100 150 200 8 1 6\n",
       kFileTypeHeaderedColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"200N", "200N", 50, 100, 150, 200, 8, 1, 6},
       2},
      {"EVENT NO comma-separated",
       "\"Event No\",\"C1_LINE\",\"C1\",\"C2\",\"P1\",\"P2\",\"Vp\",\"In\",\"Mx\"\n"
       "1, 100, 0, 50, 100, 150, 0.0125, 1.2, 5\n2,100,50,100,150,200,0.00825,1.1,6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8.25, 1.1, 6},
       3},
      {"UNITS with C1_LINE names",
       "Array: dipole-dipole\nTimes: 20\nUNITS: m\nC1_LINE C1 C2 P1 P2 VP I MX\n"
       "100 0 50 100 150 12.5 1.2 5\n100 50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       6},
      {"UNITS with \":\" lines before C1_LINE names",
       "UNITS: m\nArray: dipole-dipole\nMx Delay: 40ms\nTimes: 20\nC1_LINE C1 C2 P1 P2 VP I MX\n"
       "100 0 50 100 150 12.5 1.2 5\n100 50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       7},
      {"UNITS with a line without \":\" before the names",
       "UNITS: m\nArray: dipole-dipole\nSurvey of block 7\n# names\nLINETX C1 C2 P1 P2 VP I MX\n"
       "100 0 50 100 150 12.5 1.2 5\n100 50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       7},
      {"UNITS of a 3DIP file with readingID names",
       "3DIP survey\nArray: dipole-dipole\nTimes: 20\nUNITS: m\n"
       "readingID C1_LINE C1 C2 P1 P2 VP I MX\n1 100 0 50 100 150 12.5 1.2 5\n"
       "2 100 50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       7},
      {"GDD with a Version PPC line and a repeated header",
       "GDD survey\nWindows: 3 Mode: X Delay: 40 ms Widths: 20 20 40\nVersion 2.1\n"
       "Date/Time Tx Tx Rx Rx LineTx El-array Vp In Mx\n"
       "2020/01/01 10:00 0 N 50 100 150 100.00 DP-DP 12.5 1.2 5\n"
       "Version PPC 3\nignored\n2020/01/01 10:01 50 100 150 200 100.00 DP-DP 8 1 6\n"
       "Windows: 3 Mode: X Delay: 40 ms Widths: 20 20 40\nVersion 2.1\n"
       "Date/Time Tx Tx Rx Rx LineTx El-array Vp In Mx\n"
       "2020/01/01 10:02 100 150 200 250 100.00 DP-DP 9 1 7\n"
       "2020/01/01 10:03 150 200 250 300 100.00 DP-DP 10 2 8\n",
       kFileTypeKeywordColumns,
       4,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 150, 200, 250, 300, 10, 2, 8},
       3},
      {"TDIP with $ keyword lines",
       "\\\\ TDIP data\n$Survey.Array=Dipole-Dipole\n$Survey.ASPACE=50m\n"
       "$TWCFG(1).TWinStart=10,20,40\n$TWCFG(1).TWinEnd=90,40,80\n\n"
       "C1_LINE C1 C2 P1 P2 VP IN MX\n100 0 50 100 150 12.5 1.2 5\n100 50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       9},
      {"SMARTem24",
       "SMARTem file\nSMARTEM24 LINE: 100N CONFIG=DPDP\nC1_LINE C1 C2 P1 P2 VP I MX VS1 VS2\n"
       "Start=40,58,100\nEnd=64,100,140\n100 0 50 100 150 12.5 1.2 5 10 20\n"
       "100 50 100 150 200 8 1 6 10 20\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       7},
      {"NUMTIMES keyword header",
       "LINE 100N DIPOLE=50\n# times\nNUMTIMES=2 MXSTART=10 MXEND=90\nSTART=40,60\nEND=60,100\n"
       "C1 C2 P1 P2 VP I MX\n0 50 100 150 12.5 1.2 5\n50 100 150 200 8 1 6\n",
       kFileTypeKeywordColumns,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"100N", "100N", 50, 100, 150, 200, 8, 1, 6},
       8},
      {"ESF keywords with LINE lines inside the data",
       "DATATYPE: TDIP\nARRAY: DIPOLE-DIPOLE\nMXSTART: 5\nMX_END: 95\nDIPOLE: 50\n"
       "@DELAY=10,20,40\nC1 C2 P1 P2 VP I MX\nLINE 100N\n0 50 100 150 12.5 1.2 5\n"
       "LINE 200N\n50 100 150 200 8 1 6\n",
       kFileTypeEsf,
       2,
       {"100N", "100N", 0, 50, 100, 150, 12.5, 1.2, 5},
       {"200N", "200N", 50, 100, 150, 200, 8, 1, 6},
       11},
  };
  return cases;
}

TEST_F(ColumnDataReaderTest, EveryHeaderKindEndToEnd) {
  for (const ColumnKindCase& c : column_kind_cases()) {
    for (int32_t action : {kImport, kScan}) {
      const std::string what = std::string(c.kind) + (action == kImport ? " import" : " scan");
      fresh_reader_state();
      import_state().import_file_type = c.file_type;
      stored_.clear();
      const ReaderCall call = read(c.text, action);
      ASSERT_EQ(scan_message_, "") << what;
      EXPECT_EQ(call.status, 0) << what;
      EXPECT_EQ(call.reading_counter, c.readings) << what;
      EXPECT_EQ(call.line_counter, c.lines) << what;
      EXPECT_EQ(import_window_state().count_box, std::to_string(c.readings)) << what;
      if (action == kScan) {
        EXPECT_TRUE(stored_.empty()) << what;
        EXPECT_TRUE(pane().starts_with(kListingHeading)) << what;
        // The heading, one row a reading and the time taken: no header line was read as
        // data and refused.
        EXPECT_EQ(std::count(pane().begin(), pane().end(), '\n'), 1 + c.readings + 1)
            << what << "\n"
            << pane();
        continue;
      }
      ASSERT_EQ(stored_.size(), size_t(c.readings)) << what;
      expect_column_reading(stored_.front().reading, c.first, what + " first");
      expect_column_reading(stored_.back().reading, c.last, what + " last");
      EXPECT_EQ(stored_.front().add_new, -1) << what;
      EXPECT_EQ(stored_.front().window_messages, -1) << what;
      EXPECT_TRUE(prompt_->shown().empty()) << what;
      EXPECT_EQ(pane().find("passed over"), std::string::npos) << what << "\n" << pane();
    }
  }
}

TEST_F(ColumnDataReaderTest, RepeatedGddHeaderBringsItsWindows) {
  const ReaderCall call = read(
      "GDD survey\nWindows: 3 Mode: X Delay: 40 ms Widths: 20 20 40\nVersion 2.1\n"
      "Date/Time Tx Tx Rx Rx LineTx El-array Vp In Mx\n"
      "2020/01/01 10:00 0 50 100 150 100.00 DP-DP 12.5 1.2 5\n"
      "Windows: 2 Mode: X Delay: 40 ms Widths: 10 30\nVersion 2.1\n"
      "Date/Time Tx Tx Rx Rx LineTx El-array Vp In Mx\n"
      "2020/01/01 10:02 100 150 200 250 100.00 DP-DP 9 1 7\n",
      kImport);
  ASSERT_EQ(call.reading_counter, 2) << pane();
  ASSERT_EQ(stored_.size(), 2u);
  EXPECT_EQ(stored_[0].reading.NumSamples, 3);
  const db::ReadingWithTexts& last = stored_[1].reading;
  EXPECT_EQ(last.NumSamples, 2);
  ASSERT_GE(last.ReadingData.windows(), 2);
  EXPECT_FLOAT_EQ(last.ReadingData.at(1, 1), 45);
  EXPECT_FLOAT_EQ(last.ReadingData.at(2, 1), 10);
  EXPECT_FLOAT_EQ(last.ReadingData.at(1, 2), 65);
  EXPECT_FLOAT_EQ(last.ReadingData.at(2, 2), 30);
}

// A data row's values written in place are those the row's list of values holds, in every
// shape of row a file has; what is left of the row before is overwritten.
TEST_F(ColumnDataReaderTest, RowSplitInPlaceAsTheListOfValues) {
  const std::string lines[] = {"Mixed / non conventional,0.00,5.00,10.00,15.00,12.5",
                               "  a , b,c  ,, d,",
                               ",a,b",
                               "a,,,",
                               "1, 2 ,3\t,4",
                               "a ,   , b  ",
                               " ,  ",
                               "\"q,1\",2,3",
                               "no commas here",
                               "a",
                               ""};
  for (const bool apart_at_blanks : {false, true})
    for (const std::string& line : lines) {
      fresh_reader_state();
      import_state().column_header_flags.names_apart_at_blanks = apart_at_blanks;
      import_state().column_mapping.column_count = 3;
      std::vector<std::string> values(kMaxLineValues + 1, "left over");
      const std::vector<std::string> listed = split_column_row(line);
      const int32_t count = split_column_row_into(line, values, kMaxLineValues);
      ASSERT_EQ(count, static_cast<int32_t>(listed.size())) << line;
      for (int32_t i = 1; i <= count; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], listed[static_cast<std::size_t>(i - 1)])
            << line << " value " << i;
      EXPECT_EQ(values[static_cast<std::size_t>(count + 1)], "left over") << line;
    }
  // Too many values: nothing is written.
  fresh_reader_state();
  std::string wide = "1";
  for (int32_t i = 0; i < kMaxLineValues; ++i) wide += ",1";
  for (const std::string& line : {wide, "\"1\" " + wide}) {
    std::vector<std::string> values(kMaxLineValues + 1, "left over");
    EXPECT_THROW(split_column_row_into(line, values, kMaxLineValues), std::length_error);
    EXPECT_EQ(values[1], "left over");
  }
}

}  // namespace
}  // namespace orvex::import::testing
