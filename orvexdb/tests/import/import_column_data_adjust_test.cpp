// What the column data reader does to a built reading before it counts and stores it:
// the four field components of a CSEM row, RIP components, the SMARTem24 window
// overlap, readings kept back or passed over by the import's options, rows the Tx-line
// checks refuse, refused readings, the EVENT NO resistivity error and the station
// positions written beside the readings.
#include "column_data_reader_test_support.h"

#include "import/driver/import_file_types.h"

#include <algorithm>
#include <cmath>

namespace orvex::import::testing {
namespace {

using ColumnDataAdjustTest = ColumnDataReaderTest;

constexpr const char* kVulcanHeader =
    "LINE 100N VULCAN ARRAY=CSEM BASEFREQ=0.125 NUMFREQ=3 TXDIPOLE=50\n"
    "YYYY MM DD HH MI SS TX_ALT TX1_X TX1_Y TX2_X TX2_Y RX_X RX_Y FREQ RES ETOT_R ETOT_I EX_R EX_I "
    "EY_R "
    "EY_I EZ_R EZ_I\n";

TEST_F(ColumnDataAdjustTest, CsemRowStoredOncePerFieldComponent) {
  const ReaderCall call = read(std::string(kVulcanHeader) +
                                   "2021 03 14 12 34 56.78 5 0 1000 50 1000 100 1200 0.375 120 "
                                   "2e-9 0 1e-9 1e-9 0 3e-9 -1e-9 0\n",
                               kImport);
  ASSERT_EQ(scan_message_, "");
  ASSERT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1)
      << pane() << (prompt_->shown().empty() ? "" : prompt_->texts()[0]);
  ASSERT_EQ(stored_.size(), 4u);
  // Phase in mrad from the real and imaginary parts scaled by 1e9, amplitude their length.
  const struct {
    const char* component;
    double phase;
    double amplitude;
  } want[] = {{"ETotal", 1000 * (3.14159265358979 / 2 - std::atan2(2, 1e-9)), 2},
              {"Ex", 785.398, std::sqrt(2.0)},
              {"Ey", 1000 * (3.14159265358979 / 2 - std::atan2(0, 3)), 3},
              {"Ez", 1000 * (3.14159265358979 / 2 - std::atan2(-1, 1e-9)), 1}};
  for (size_t i = 0; i < 4; ++i) {
    const db::ReadingWithTexts& r = stored_[i].reading;
    const std::string what = want[i].component;
    EXPECT_EQ(r.Component, want[i].component);
    EXPECT_EQ(stored_[i].add_new, 0) << what;
    EXPECT_EQ(stored_[i].window_messages, 0) << what;
    ASSERT_EQ(r.ReadingData.windows(), 4) << what;
    // 0.375 Hz is the third harmonic of 0.125 Hz: window 3.
    EXPECT_NEAR(r.ReadingData.at(3, 3), want[i].phase, 1e-3) << what;
    EXPECT_NEAR(r.ReadingData.at(5, 3), want[i].phase, 1e-3) << what;
    EXPECT_NEAR(r.ReadingData.at(4, 3), want[i].amplitude, 1e-5) << what;
    EXPECT_FLOAT_EQ(r.ReadingData.at(6, 3), static_cast<float>(r.ApparentResistivity)) << what;
    for (int32_t w : {1, 2, 4})
      for (int v = 3; v <= 6; ++v) EXPECT_EQ(r.ReadingData.at(v, w), -1e32f) << what << w << v;
    // The receiver is one point.
    EXPECT_DOUBLE_EQ(r.C1, 0) << what;
    EXPECT_DOUBLE_EQ(r.C2, 50) << what;
    EXPECT_DOUBLE_EQ(r.P1, 100) << what;
    EXPECT_DOUBLE_EQ(r.P2, 100) << what;
  }
}

TEST_F(ColumnDataAdjustTest, CsemFrequencyWithoutWindowIsDecodingError) {
  struct Case {
    const char* what;
    float base_frequency;
    const char* frequency;
  } cases[] = {{"no base frequency", 0, "0.375"}, {"beyond the last window", 0.125f, "1.875"}};
  for (const Case& c : cases) {
    fresh_reader_state();
    prompt_->clear();
    stored_.clear();
    prompt_->queue_answer(kestrine::prompt::Answer::Cancel);
    stream_text_ = std::string(kVulcanHeader) + "2021 03 14 12 34 56 5 0 1000 50 1000 100 1200 " +
                   c.frequency + " 120 1e-9 1e-9 1e-9 1e-9 0 0 0 0\n";
    ReaderCall call = scan_only(stream_text_, kImport);
    ASSERT_EQ(call.error_text, "") << c.what;
    processing::current_window_set().FirstDelay = c.base_frequency;
    read_data(call, stream_text_);
    EXPECT_EQ(call.status, -1) << c.what;
    EXPECT_TRUE(stored_.empty()) << c.what;
    ASSERT_EQ(prompt_->shown().size(), 1u) << c.what;
    EXPECT_TRUE(
        prompt_->shown()[0].title.starts_with("An error occurred decoding line  3 at stage 3\r\n"))
        << c.what << ": " << prompt_->shown()[0].title;
  }
}

TEST_F(ColumnDataAdjustTest, RipComponentAndTransmitterLine) {
  struct Case {
    const char* row;
    const char* component;
    const char* tx_line;
  } cases[] = {{"100 0 2 2 150 12.5 1.2 5", "Ey", "100E"},
               {"100 0 1 1 150 12.5 1.2 5", "Ex", "100N"},
               {"100 0 2 1 150 12.5 1.2 5", "Ex", "100E"}};
  for (const Case& c : cases) {
    fresh_reader_state();
    stored_.clear();
    import_options().import_survey_type = db::code(db::SurveyType::Rip);
    import_options().import_array_name = "RIP";
    read(std::string("LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n") + c.row + "\n", kImport);
    ASSERT_EQ(stored_.size(), 1u) << c.row << " " << pane();
    EXPECT_EQ(stored_[0].reading.Component, c.component) << c.row;
    EXPECT_EQ(stored_[0].reading.TxLine, c.tx_line) << c.row;
    EXPECT_EQ(stored_[0].reading.Tx2Line, c.tx_line) << c.row;
  }
}

TEST_F(ColumnDataAdjustTest, Smartem24WindowOverlapCorrection) {
  // Window 1 ends at 64 and window 2 starts at 58: ratio (64 - 58) / (100 - 40) = 0.1;
  // windows 2 and 3 meet: ratio 0.
  read(
      "SMARTem file\nSMARTEM24 LINE: 100N CONFIG=DPDP\nC1_LINE C1 C2 P1 P2 VP I VS1 VS2 VS3\n"
      "Start=40,58,100\nEnd=64,100,140\n100 0 50 100 150 12.5 1.2 10 20 30\n",
      kImport);
  ASSERT_EQ(stored_.size(), 1u) << pane();
  const db::DecayMatrix& d = stored_[0].reading.ReadingData;
  const float want[] = {8.5f, 18.5f, 30};
  for (int32_t w = 1; w <= 3; ++w)
    for (int v = 4; v <= 6; ++v) EXPECT_NEAR(d.at(v, w), want[w - 1], 1e-4) << v << " " << w;
}

TEST_F(ColumnDataAdjustTest, Smartem24TimeLinesAreNotData) {
  // Without a Tx-line column nothing would pass the time lines over quietly.
  give_import_lines("100N", 100);
  const ReaderCall call = read(
      "SMARTem file\nSMARTEM24 LINE: 100N CONFIG=DPDP\nC1 C2 P1 P2 VP I VS1 VS2\n"
      "Start=40,58\nEnd=64,100\n0 50 100 150 12.5 1.2 10 20\n",
      kScan);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(call.line_counter, 6);
  EXPECT_EQ(std::count(pane().begin(), pane().end(), '\n'), 3) << pane();
}

constexpr const char* kElevationFile =
    "LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX C1Z\n"
    "100 0 50 100 150 12.5 1.2 5 310\n100 50 100 150 200 0 0 6 320\n";

TEST_F(ColumnDataAdjustTest, SkippedReadingsCountedNotStoredTheirStationsStored) {
  import_options().import_skip_bad_data = -1;
  dbmaint::location_state().stored_location_count = 4;
  const ReaderCall call = read(kElevationFile, kImport);
  EXPECT_EQ(call.reading_counter, 2);
  ASSERT_EQ(stored_.size(), 1u);
  EXPECT_DOUBLE_EQ(stored_[0].reading.C1, 0);
  // Only C1 has an elevation column: one position per reading, the skipped one's too.
  ASSERT_EQ(stations_.size(), 2u);
  EXPECT_EQ(stations_[1].line, "100N");
  EXPECT_DOUBLE_EQ(stations_[1].station, 50);
  EXPECT_DOUBLE_EQ(stations_[1].z, 320);
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 6);

  fresh_reader_state();
  stored_.clear();
  read(kElevationFile, kImport);
  EXPECT_EQ(stored_.size(), 2u) << "kept when the option is off";
}

TEST_F(ColumnDataAdjustTest, ThreeDipFileStoresEveryElectrodePosition) {
  read(
      "3DIP survey\nArray: dipole-dipole\nUNITS: m\nreadingID C1_LINE C1 C2 P1 P2 VP I MX\n"
      "1 100 0 50 100 150 12.5 1.2 5\n",
      kImport);
  ASSERT_EQ(stations_.size(), 4u);
  const double want[] = {0, 50, 100, 150};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(stations_[i].station, want[i]);
}

TEST_F(ColumnDataAdjustTest, OtherArrayReadingsNotCounted) {
  // A dipole-dipole row whose transmitter electrodes coincide has no Tx dipole.
  const std::string file =
      "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1_LINE C1 C2 P1 P2 VP I MX\n"
      "100 0 50 100 150 12.5 1.2 5\n100 50 50 150 200 8 1 6\n";
  import_options().import_ignore_other_arrays = -1;
  ReaderCall call = read(file, kScan);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(call.reasons.count(ImportReason::OtherArrayType), 1) << "the summary counts it apart";
  EXPECT_EQ(std::count(pane().begin(), pane().end(), '\n'), 2 + 10 - 9) << pane();
  fresh_reader_state();
  call = read(file, kScan);
  EXPECT_EQ(call.reading_counter, 2) << "counted when the option is off";
  EXPECT_EQ(call.reasons.count(ImportReason::OtherArrayType), 0);
}

// A Tx line value is a number, a missing value or a label the line-label rules take; any
// other row is refused with its line number and why, never passed over unsaid.
TEST_F(ColumnDataAdjustTest, TxLineColumnChecks) {
  struct Case {
    const char* row;
    int32_t readings;
    const char* tx_line;  // of the reading made
    const char* refusal;  // the pane's line for a refused row
  } cases[] = {
      {"100 0 50 100 150 12.5 1.2 5", 1, "100N", nullptr},
      {"100N 0 50 100 150 12.5 1.2 5", 1, "100N", nullptr},
      {"L200S 0 50 100 150 12.5 1.2 5", 1, "200S", nullptr},
      {"* 0 50 100 150 12.5 1.2 5", 1, nullptr, nullptr},
      {"NA 0 50 100 150 12.5 1.2 5", 1, nullptr, nullptr},
      {"ABC 0 50 100 150 12.5 1.2 5", 0, nullptr,
       "Line 3 refused: column 1 (C1_LINE) holds ABC, which is not a line label\r\n"},
      {"LN 0 50 100 150 12.5 1.2 5", 0, nullptr,
       "Line 3 refused: column 1 (C1_LINE) holds LN, which is not a line label\r\n"},
      {"100 0 50 100 150 12.5 1.2", 0, nullptr,
       "Line 3 refused: the line holds 7 values for 8 columns\r\n"},
  };
  for (const Case& c : cases) {
    for (int32_t action : {kScan, kImport}) {
      fresh_reader_state();
      stored_.clear();
      const ReaderCall call = read(
          std::string("LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n") + c.row + "\n", action);
      EXPECT_EQ(call.status, 0) << c.row;
      EXPECT_EQ(call.reading_counter, c.readings) << c.row << "\n" << pane();
      EXPECT_EQ(call.refused_rows, c.readings == 0 ? 1 : 0) << c.row;
      if (c.tx_line != nullptr && action == kImport) {
        ASSERT_EQ(stored_.size(), 1u) << c.row;
        EXPECT_EQ(stored_[0].reading.TxLine, c.tx_line) << c.row;
      }
      if (c.refusal != nullptr) {
        EXPECT_NE(pane().find(c.refusal), std::string::npos) << c.row << "\n" << pane();
      }
    }
  }
}

// Without a Tx line column a row of fewer values is read: the columns it does not reach
// are missing, never the values of the row before.
TEST_F(ColumnDataAdjustTest, ColumnsAShortRowDoesNotReachAreMissing) {
  const std::string file =
      "LINE 100N DIPOLE=50\nC1 C2 P1 P2 VP I MX\n0 50 100 150 12.5 1.2 5\n"
      "50 100 150 200 8 1\n100 150 200 250 9\n";
  read(file, kImport);
  ASSERT_EQ(stored_.size(), 3u) << pane();
  EXPECT_DOUBLE_EQ(stored_[0].reading.Mx, 5);
  EXPECT_EQ(stored_[1].reading.Mx, db::kNullData);
  EXPECT_NE(stored_[1].reading.TransmitterCurrent, stored_[0].reading.TransmitterCurrent);
  EXPECT_EQ(stored_[2].reading.Mx, db::kNullData);
  EXPECT_EQ(stored_[2].reading.TransmitterCurrent, float(db::kNullData));
}

TEST_F(ColumnDataAdjustTest, RefusedReadingPassedOverAndDecodingGoesOn) {
  // The second row has no C1 station: the builder refuses it; the third is read.
  const std::string file =
      "LINE 100N DIPOLE=50\nC1 C2 P1 P2 VP I MX\n0 50 100 150 12.5 1.2 5\n"
      "* * 150 200 8 1 6\n100 150 200 250 9 1 7\n";
  ReaderCall call = read(file, kImport);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  ASSERT_EQ(stored_.size(), 2u);
  EXPECT_DOUBLE_EQ(stored_[1].reading.C1, 100);
  EXPECT_TRUE(pane().ends_with("\r\nReadings passed over (position or line not valid): 1"))
      << pane();

  fresh_reader_state();
  stored_.clear();
  call = read(file, kScan);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_NE(pane().find("is invalid. This reading will be skipped\r\n"), std::string::npos)
      << pane();
  EXPECT_EQ(pane().find("Readings passed over"), std::string::npos);
}

TEST_F(ColumnDataAdjustTest, EventNoResistivityErrorConvertedOnlyWhenItCanBe) {
  struct Case {
    const char* what;
    const char* vp;
    const char* name;
    const char* value;
    double error;
  } cases[] = {
      // 1000 x |rho / Vp|: rho 9817.48 of 12.5 mV (the file's 0.0125 V).
      {"converted", "0.0125", "\"ARERR\"", "0.002", 0.002 * 1000 * 9817.477 / 12.5},
      {"no error column: a C2X column does not convert", "0.0125", "\"C2X\"", "50", 0},
      {"missing error", "0.0125", "\"ARERR\"", "*", -9999},
      {"no voltage and no resistivity", "*", "\"ARERR\"", "0.002", 0.002},
  };
  for (const Case& c : cases) {
    fresh_reader_state();
    stored_.clear();
    const ReaderCall call = read(
        std::string("\"Event No\",\"C1_LINE\",\"C1\",\"C2\",\"P1\",\"P2\",\"Vp\",\"In\",\"Mx\",") +
            c.name + "\n1, 100, 0, 50, 100, 150, " + c.vp + ", 1.2, 5, " + c.value + "\n",
        kImport);
    EXPECT_EQ(call.status, 0) << c.what;
    ASSERT_EQ(stored_.size(), 1u) << c.what << pane();
    EXPECT_NEAR(stored_[0].reading.ApparentResistivityError, c.error, 0.05) << c.what;
  }
}

TEST_F(ColumnDataAdjustTest, AnsweredDipoleSpacingPlacesEveryReading) {
  // Plot point and n-level only: the spacing the user gives places the electrodes of
  // every row, the first one included.
  prompt_->queue_input("50");
  import_options().import_survey_type = db::code(db::SurveyType::DipoleDipole);
  import_options().import_array_name = "Dipole-Dipole";
  const ReaderCall call = read(
      "\"Event No\",\"C1_LINE\",\"STATION\",\"N\",\"Vp\",\"In\",\"Mx\"\n"
      "1, 100, 100, 1, 0.0125, 1.2, 5\n2, 100, 150, 2, 0.008, 1, 6\n",
      kScan);
  ASSERT_EQ(scan_message_, "");
  EXPECT_EQ(call.status, 0) << pane();
  EXPECT_EQ(call.reading_counter, 2) << pane();
  EXPECT_FLOAT_EQ(db::current_reading().Dipole, 50);
  EXPECT_EQ(pane().find("stage 2"), std::string::npos) << pane();
}

}  // namespace
}  // namespace orvex::import::testing
