// What each header kind of a column file gives: GDD field names and Tx line, SMARTem24,
// TDIP "$" lines, UNITS headers, VULCAN CSEM headers, NUMTIMES and ESF keyword headers,
// with the windows their rules make.
#include "column_header_test_support.h"

#include "geometry/geometry_state.h"
#include "import/driver/import_file_types.h"
#include "support/comma_locale.h"

namespace orvex::import::testing {
namespace {

using ColumnHeaderKindTest = ColumnHeaderTest;

std::string gdd(const std::string& windows, const std::string& names, const std::string& row) {
  return "GDD survey\r\n" + windows + "\r\nVersion 2.1\r\n" + names + "\r\n" + row + "\r\n" + row +
         "\r\n";
}

constexpr const char* kWindows = "Windows: 3 Mode: X Delay: 40 ms Widths: 20 20 40";
constexpr const char* kNames = "Date/Time  Tx Tx Rx Rx LineTx El-array";
constexpr const char* kRow = "2020/01/01 10:00 100 200 300 400 120.00 DP-DP";

TEST_F(ColumnHeaderKindTest, GddFieldNamesWindowsAndArray) {
  const ReaderCall call = scan(gdd(kWindows, kNames, kRow));
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.gdd_file);
  EXPECT_EQ(names(), (std::vector<std::string>{"Date", "Hour", "C1", "C2", "P1", "P2", "LineTx",
                                               "El-array"}));
  EXPECT_EQ(import_state().import_tx_dipole.Line, "120N");
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Dipole-Dipole");
  EXPECT_EQ(windows().FirstDelay, 40);
  expect_floats(windows().Widths, {20, 20, 40}, "widths");
  expect_floats(windows().Windows, {50, 70, 100}, "centres");
}

TEST_F(ColumnHeaderKindTest, GddTxLineArrayAndMessages) {
  struct Case {
    const char* what;
    const char* windows;
    const char* names;
    const char* row;
    const char* message;
    const char* tx_line;
    const char* array;
  } cases[] = {
      {"direction N-S", kWindows, "Date Hour C1 C2 P1 P2 LineTx Dir El-array",
       "d h 1 2 3 4 120.00 N-S P-DP", "", "120N", "Pole-Dipole"},
      {"next field S", kWindows, "Date Hour C1 C2 P1 P2 LineTx Side El-array",
       "d h 1 2 3 4 120.00 S GRAD", "", "120S", "Gradient Array"},
      {"next field 12", kWindows, "Date Hour C1 C2 P1 P2 LineTx Side El-array",
       "d h 1 2 3 4 120.00 12 P-P", "", "120N", "Pole-Pole"},
      {"no Tx line field", kWindows, "Date Hour C1 C2 P1 P2 Line El-array", kRow,
       "The GDD header does not have a transmitter line number field", "", ""},
      {"no array field", kWindows, "Date Hour C1 C2 P1 P2 LineTx Kind", kRow,
       "The GDD header does not have a array type field", "", ""},
      {"bad count", "Windows: x3 Mode: X Delay: 40 Widths: 20", kNames, kRow,
       "The number of windows is invalid : x3", "120N", "Dipole-Dipole"},
      {"bad delay", "Windows: 3 Mode: X Delay: d40 Widths: 20", kNames, kRow,
       "The delay offset is invalid : d40", "120N", "Dipole-Dipole"},
      {"no widths", "Windows: 3 Mode: X Delay: 40 Widths: x", kNames, kRow,
       "Error decoding GEOSOFT header definitions", "120N", "Dipole-Dipole"},
  };
  for (const Case& c : cases) {
    reset_import_state();
    reset_import_options();
    db::current_reading() = db::ReadingWithTexts{};
    const ReaderCall call = scan(gdd(c.windows, c.names, c.row));
    EXPECT_EQ(call.error_text, c.message) << c.what;
    EXPECT_EQ(import_state().import_tx_dipole.Line, c.tx_line) << c.what;
    EXPECT_EQ(db::current_reading().ArrayTypeName, c.array) << c.what;
  }
}

TEST_F(ColumnHeaderKindTest, SmartemStartAndEndTimes) {
  const ReaderCall call = scan(
      "SMARTem file\nSMARTEM24 LINE: 100N CONFIG=PLDP\nX Y VP\nStart=40,58,100\nEnd=62,100,140\n1 "
      "2 3\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.smartem24_file);
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Pole-Dipole");
  EXPECT_EQ(windows().FirstDelay, 40);
  const ColumnHeaderValues& v = import_state().column_header_values;
  // From the times as read: (end(i) - start(i+1)) / (end(i+1) - start(i)); the last 0.
  expect_floats(v.window_overlap_ratios, {4.0f / 60, 0, 0}, "ratios");
  expect_floats(v.window_start_times, {40, 60, 100}, "starts");
  expect_floats(v.window_end_times, {60, 100, 140}, "ends");
  expect_floats(windows().Windows, {50, 80, 120}, "centres");
  expect_floats(windows().Widths, {20, 40, 40}, "widths");
  EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "VP"}));
}

TEST_F(ColumnHeaderKindTest, NumtimesKeywordHeader) {
  const ReaderCall call = scan(
      "LINE 100N\n# times\nNUMTIMES=2 MXSTART=10 MXEND=90\nSTART=40,60\nEND=60,100\nX Y\n1 2\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.keyword_header_file);
  EXPECT_EQ(db::current_reading().MxStart, 10);
  EXPECT_EQ(db::current_reading().MxEnd, 90);
  expect_floats(windows().Windows, {50, 80}, "centres");
  expect_floats(windows().Widths, {20, 40}, "widths");
  expect_floats(import_state().column_header_values.window_overlap_ratios, {0, 0}, "ratios");
  EXPECT_EQ(import_state().column_mapping.last_window_number, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(ColumnHeaderKindTest, LineHeaderWidths) {
  const ReaderCall call = scan("LINE 100N T=40 20 20 40 X 60\nX Y\n1 2\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_EQ(windows().FirstDelay, 40);
  expect_floats(windows().Widths, {20, 20, 40}, "widths");
  expect_floats(windows().Windows, {50, 70, 100}, "centres");
  reset_import_state();
  EXPECT_EQ(scan("LINE 100N T:40\nX Y\n1 2\n").error_text, "");
  EXPECT_EQ(windows().NumWindows, 1);
  EXPECT_EQ(scan("LINE 100N T=4O 20\nX Y\n1 2\n").error_text, "The delay offset is invalid : 4O");
}

TEST_F(ColumnHeaderKindTest, TdipKeywordLines) {
  const ReaderCall call = scan(
      "\\\\ TDIP data\n$Survey.Array=Pole-Dipole\n$Survey.ASPACE=25m\n"
      "$TWCFG(1).TBin.TxFreq=0.125\n$TWCFG(1).TWinStart=10,40,60\n$TWCFG(1).TWinEnd=90,60,100\n"
      "\nLine Stn Vs.mag12\n1 2 3\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.tdip_file);
  EXPECT_EQ(import_options().import_array_name, "Pole-Dipole");
  EXPECT_EQ(import_state().survey_a_spacing, 25);
  EXPECT_EQ(db::current_reading().Dipole, 25);
  EXPECT_EQ(import_state().column_header_values.base_frequency, 0.125f);
  EXPECT_EQ(db::current_reading().MxStart, 10);
  EXPECT_EQ(db::current_reading().MxEnd, 90);
  expect_floats(windows().Windows, {50, 80}, "centres");
  EXPECT_TRUE(import_state().column_header_values.window_overlap_ratios.empty());
  EXPECT_EQ(names(), (std::vector<std::string>{"Line", "Stn", "VS12"}));
}

TEST_F(ColumnHeaderKindTest, TdipMessages) {
  const std::string spacing = "$Survey.ASPACE=25\n";
  const std::string times = "$TWCFG(1).TWinStart=10,40,60\n$TWCFG(1).TWinEnd=90,60,100\n";
  struct Case {
    const char* what;
    std::string lines;
    const char* message;
  } cases[] = {
      {"bad spacing", "$Survey.ASPACE=abc\n", "The A-spacing is invalid : "},
      {"negative spacing", "$Survey.STN.INC=-5\n", "The A-spacing is not positive : -5"},
      {"bad frequency", "$TWCFG(1).TBin.TxFreq=f\n", "The base frequency is invalid : f"},
      {"end times missing", spacing + "$TWCFG(1).TWinStart=10,40,60\n$Other=1\n",
       "The window end times are missing"},
      {"end count", spacing + "$TWCFG(1).TWinStart=10,40,60\n$TWCFG(1).TWinEnd=90,60\n",
       "The number of window end times does not match the start times"},
      {"no spacing", times + "Line Stn\n", "The dipole spacing has not been defined"},
      {"no windows", spacing + "Line Stn\n", "The number of time windows has not been defined"},
      {"keyword lines to the end", times, ""},
  };
  for (const Case& c : cases) {
    reset_import_state();
    db::current_reading() = db::ReadingWithTexts{};
    EXPECT_EQ(scan("\\\\ TDIP\n" + c.lines).error_text, c.message) << c.what;
  }
}

TEST_F(ColumnHeaderKindTest, UnitsHeaders) {
  struct Case {
    const char* what;
    const char* delay;
    const char* message;
    float first_delay;
  } cases[] = {
      {"attached unit", "40ms", "", 40},
      {"unit apart", "40 ms", "", 40},
      {"seconds", "40s", "", 40},
      {"no number", "ms", "The delay offset is invalid : ms", 0},
  };
  for (const Case& c : cases) {
    reset_import_state();
    processing::current_window_set() = processing::TimeWindowSet{};
    db::current_reading() = db::ReadingWithTexts{};
    const ReaderCall call = scan(std::string("UNITS: m\nMx Delay: ") + c.delay +
                                 "\nARRAY: DIPOLE-DIPOLE\nTimes: 20 20 40\n100N\nX Y VP\n1 2 3\n");
    EXPECT_EQ(call.error_text, c.message) << c.what;
    EXPECT_EQ(windows().FirstDelay, c.first_delay) << c.what;
    EXPECT_EQ(db::current_reading().ArrayTypeName, "Dipole-Dipole") << c.what;
    if (*c.message != 0) continue;
    EXPECT_TRUE(import_state().column_header_flags.units_header_found);
    expect_floats(windows().Windows, {50, 70, 100}, c.what);
    EXPECT_EQ(import_state().import_tx_dipole.Line, "100N");
    EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "VP"}));
  }
}

TEST_F(ColumnHeaderKindTest, UnitsColumnLineReadAgainAnd3dip) {
  ReaderCall call = scan("UNITS: m\nTimes: 20\nArray: pole-pole\nC1_LINE C1 P1\n1 2 3\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Pole-Pole");
  EXPECT_EQ(names(), (std::vector<std::string>{"C1_LINE", "C1", "P1"}));
  EXPECT_EQ(samples(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(call.line_counter, 5);

  reset_import_state();
  call = scan("3DIP survey\nUNITS: m\nREADINGID X\n1 2\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.dip3d_file);
  EXPECT_EQ(names(), (std::vector<std::string>{"READINGID", "X"}));
}

TEST_F(ColumnHeaderKindTest, VulcanHarmonics) {
  struct Case {
    const char* marker;
    int32_t n;
    float f;
    const char* name;
  } cases[] = {
      {"LINE 100N VULCAN BASEFREQ=0.125 NUMFREQ=3", 4, 0.125f, "Vulcan_CSEM_0.1Hz"},
      {"LINE 100N VULCAN", 7, 1, "Vulcan_CSEM_1.0Hz"},
  };
  for (const Case& c : cases) {
    reset_import_state();
    const ReaderCall call = scan(std::string(c.marker) + "\nX Y\n1 2\n");
    ASSERT_EQ(call.error_text, "") << c.marker;
    EXPECT_TRUE(import_state().column_header_flags.vulcan_file);
    EXPECT_EQ(windows().NumWindows, c.n) << c.marker;
    EXPECT_EQ(windows().FirstDelay, c.f) << c.marker;
    EXPECT_EQ(windows().Name, c.name) << c.marker;
    EXPECT_EQ(import_state().column_header_values.base_frequency, c.f) << c.marker;
  }
  scan("LINE 100N VULCAN BASEFREQ=0.125 NUMFREQ=3\nX Y\n1 2\n");
  expect_floats(windows().Windows, {0, 0.125f, 0.375f, 0.625f}, "centres");
  expect_floats(windows().Widths, {0, 0.25f, 0.25f, 0.25f}, "widths");
  EXPECT_EQ(scan("LINE 1 VULCAN BASEFREQ=0\nX\n1\n").error_text,
            "The base frequency is not positive : 0");
  EXPECT_EQ(scan("LINE 1 VULCAN NUMFREQ=n\nX\n1\n").error_text,
            "The number of frequencies is invalid : N");
}

TEST_F(ColumnHeaderKindTest, VulcanCsemImport) {
  ImportOptions& o = import_options();
  o.import_survey_type = db::code(db::SurveyType::Csem);
  o.import_array_name = "CSEM";
  const std::string file =
      "LINE 100N VULCAN TXDIPOLE=50 MAPX_GRID_ORIGIN=5000 MAPY_GRID_ORIGIN=7000 "
      "MAP_AZIMUTH_GRIDX=30\n"
      "Date Time TX_ALT TX_CURRENT\n1 2 3 4\n";
  ReaderCall call = scan(file);
  ASSERT_EQ(call.error_text, "");
  EXPECT_EQ(o.import_data_type_name, "Frequency Domain");
  EXPECT_EQ(o.import_data_type, 2);
  EXPECT_EQ(db::current_reading().DataType, 2);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"DATE", "READING_TIME", "UNIXTime", "TX_ALT", "TX_CURRENT"}));
  EXPECT_EQ(import_state().survey_a_spacing, 50);
  EXPECT_EQ(import_state().import_rx_dipole.Line2, "100N");
  // A scan leaves the survey's transform alone; an import takes the header's.
  const geometry::PointTransform identity = geometry::geometry_state().survey_transform;
  EXPECT_EQ(identity.new_origin_x, 0);
  call = scan(file, kImport);
  const geometry::PointTransform& t = geometry::geometry_state().survey_transform;
  EXPECT_EQ(t.new_origin_x, 5000);
  EXPECT_EQ(t.new_origin_y, 7000);
  EXPECT_EQ(t.rotation, 30);
  // A header without the keys changes nothing of it.
  scan("LINE 100N VULCAN\nTX_ALT\n1\n", kImport);
  EXPECT_EQ(geometry::geometry_state().survey_transform.new_origin_x, 5000);
  EXPECT_EQ(geometry::geometry_state().survey_transform.rotation, 30);
}

TEST_F(ColumnHeaderKindTest, EsfKeywordLines) {
  import_state().import_file_type = kFileTypeEsf;
  const ReaderCall call = scan(
      "DATATYPE: TDIP\nARRAY: POLE-DIPOLE\nMXSTART: 5\nMX_END: 95\nDIPOLE: 20\n@DELAY=10,20,40\n"
      "X Y VP\n1 2 3\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.keyword_header_file);
  EXPECT_EQ(import_options().import_data_type_name, "Time Domain");
  EXPECT_EQ(import_options().import_array_name, "Pole-Dipole");
  EXPECT_EQ(db::current_reading().MxStart, 5);
  EXPECT_EQ(db::current_reading().MxEnd, 95);
  EXPECT_EQ(import_state().survey_a_spacing, 20);
  expect_floats(windows().Windows, {10, 20, 40}, "centres");
  expect_floats(windows().Widths, {10, 20, 20}, "widths");
  EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "VP"}));
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

// A user's decimal comma changes nothing a header gives.
class CommaLocaleColumnHeaderTest : public ColumnHeaderTest {
 protected:
  kestrine::testing::CommaLocale comma_;
};

TEST_F(CommaLocaleColumnHeaderTest, HeaderNumbersKeepThePoint) {
  ReaderCall call = scan("LINE 100.5N VULCAN TXDIPOLE=12.5 BASEFREQ=0.125 NUMFREQ=2\nX\n1\n");
  ASSERT_EQ(call.error_text, "");
  EXPECT_EQ(import_state().column_header_values.base_frequency, 0.125f);
  EXPECT_EQ(import_state().survey_a_spacing, 12.5f);
  EXPECT_EQ(import_state().import_tx_dipole.Line, "100.5N");
  EXPECT_EQ(windows().Name, "Vulcan_CSEM_0.1Hz");
  call = scan("LINE 1\nNUMTIMES=2\nS=0.5,1.5\nE=1.5,2.5\nX\n1\n");
  ASSERT_EQ(call.error_text, "");
  expect_floats(windows().Windows, {1, 2}, "centres");
}

}  // namespace
}  // namespace orvex::import::testing
