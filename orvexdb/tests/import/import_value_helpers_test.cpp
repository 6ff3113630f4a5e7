// The value and line-label conventions every importer applies: coordinate scaling of
// file values, the line-label grammar and the reset of a reading before decoding.
#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace orvex::import {
namespace {

using ImportValueTest = util::testing::UtilTest;

struct ScaleCase {
  const char* name;
  int32_t index;
  double value;
  float scale, offset, before, after;
  double expected;
};

TEST_F(ImportValueTest, ScaleImportValue) {
  const ScaleCase cases[] = {
      {"null_high", 0, 99999, 2, 100, 10, 5, 99999},
      {"null_low", 1, -99999, 2, 100, 10, 5, -99999},
      {"near_null", 0, 99998.5, 2, 100, 10, 5, 99998.5},
      {"near_null_low", 0, -99999.9, 2, 100, 10, 5, -99999.9},
      {"just_outside_null", 0, 99998, 2, 0, 0, 0, 199996},
      {"beyond_null", 0, 100000.5, 2, 0, 0, 0, 200001},
      {"scale_offset_post_step", 0, 12.3, 2, 100, 0, 5, 225},
      {"pre_step_half_down", 1, 25, 1, 0, 10, 0, 20},
      {"pre_step_half_up", 1, 35, 1, 0, 10, 0, 40},
      {"index_minus_one", -1, 12.34, 2, 100, 10, 5, 12.34},
      // A UTM northing on a millimetre step stays exact (no integer overflow).
      {"utm_small_step", 1, 7000000.1234, 1, 0, 0, 0.001f, 7000000.123},
      {"defaults", 0, 12.3456, 1, 0, 0, 0, 12.3456},
  };
  for (const ScaleCase& c : cases) {
    ImportOptions& o = import_options();
    o.import_coord_scale = {c.scale, c.scale};
    o.import_coord_offset = {c.offset, c.offset};
    o.import_coord_rounding = {c.before, c.after};
    double v = c.value;
    scale_import_value(c.index, v);
    EXPECT_NEAR(v, c.expected, 1e-6) << c.name;
  }
}

TEST_F(ImportValueTest, ScaleKeepsTheCallersPrecision) {
  import_options().import_coord_scale = {3, 3};
  float f = 0.1f;
  double d = 0.1;
  scale_import_value(0, f);
  scale_import_value(0, d);
  EXPECT_EQ(f, static_cast<float>(3 * static_cast<double>(0.1f)));
  EXPECT_DOUBLE_EQ(d, 0.3);
}

struct FormatCase {
  const char* label;
  double number;
  const char* expected_label;
  double expected_number;
};

TEST_F(ImportValueTest, FormatLineLabel) {
  const FormatCase cases[] = {
      {"100S", 100.04, "100N", 100.04f},
      {"0W", 250.5, "250.5E", 250.5},
      {"7N", -3, "3S", -3},
      {"12E", 0, "0E", 0},
      {"5W", -12.96, "13W", -12.96f},
      {"5N", 12.25, "12.3N", 12.25},
  };
  for (const FormatCase& c : cases) {
    std::string label = c.label;
    double number = c.number;
    format_line_label(label, number);
    EXPECT_EQ(label, c.expected_label) << c.label;
    EXPECT_DOUBLE_EQ(number, c.expected_number) << c.label;
  }
}

TEST_F(ImportValueTest, FormatLineLabelScalesByTheLineDirection) {
  ImportOptions& o = import_options();
  o.import_coord_scale = {10, 2};  // X scale 10, Y scale 2
  for (auto [direction, expected] : {std::pair{1, "200N"}, std::pair{2, "1000N"}}) {
    o.import_line_direction = direction;
    std::string label = "1N";
    double number = 100;
    format_line_label(label, number);
    EXPECT_EQ(label, expected) << direction;
  }
}

struct DecodeCase {
  const char* label;
  int16_t keep, force;
  int32_t direction;
  const char* expected_label;
  double expected_number;
  int32_t expected_direction;
};

TEST_F(ImportValueTest, DecodeLineLabel) {
  const DecodeCase cases[] = {
      {"100.000", 0, 0, 1, "100N", 100, 1}, {"L-25", 0, 0, 1, "25N", 25, 1},
      {"-25", 0, 0, 1, "25S", -25, 1},      {"ABC", 0, 0, 1, "0N", 0, 1},
      {"100E", 0, 0, 1, "100E", 100, 2},    {"-250.5W", 0, 0, 1, "250.5E", 250.5, 2},
      {"-100N", 0, 0, 1, "100S", -100, 1},  {"100S", 0, 0, 2, "100S", -100, 1},
      {"-25", 0, 0, 2, "25W", -25, 2},      {"12.", 0, 0, 1, "12N", 12, 1},
      {"100E", 0, -1, 1, "100N", 100, 1},   {"100W", 0, -1, 1, "100S", -100, 1},
      {"100N", 0, -1, 2, "100E", 100, 2},   {"100", -1, -1, 1, "100N", 7, 1},
      {"-100", -1, -1, 3, "-100W", 7, 3},
  };
  for (const DecodeCase& c : cases) {
    std::string label = c.label;
    double number = 7;
    int32_t direction = c.direction;
    decode_line_label(c.keep, c.force, direction, label, number);
    EXPECT_EQ(label, c.expected_label) << c.label;
    EXPECT_DOUBLE_EQ(number, c.expected_number) << c.label;
    EXPECT_EQ(direction, c.expected_direction) << c.label;
  }
}

TEST_F(ImportValueTest, DecodeLineLabelRefusesLabelsWithoutNumber) {
  for (const char* text : {"N", "", "abcW"}) {
    std::string label = text;
    double number = 0;
    int32_t direction = 1;
    EXPECT_THROW(decode_line_label(0, 0, direction, label, number), std::invalid_argument) << text;
  }
}

struct TxLineCase {
  const char* tx;
  const char* rx;
  int16_t given;
  int32_t direction;
  const char* expected_tx;
  double expected_number;
  const char* expected_rx;
  int32_t expected_direction;
};

TEST_F(ImportValueTest, DecodeCurrentTxLine) {
  const TxLineCase cases[] = {
      {"-100S", "", 0, 1, "100N", 100, "", 1},
      {"100S", "120N", -1, 2, "100W", -100, "120W", 2},
      {"-100S", "120N", -1, 2, "100E", 100, "120W", 2},
      {"100E", "90N", 0, 1, "100E", 100, "90N", 2},
      {"-50", "", 0, 1, "50S", -50, "", 1},
      {"100E", "90N", -1, 0, "100N", 100, "90N", 0},
  };
  for (const TxLineCase& c : cases) {
    ImportState& s = import_state();
    s.import_tx_dipole.LineFixed = 0;
    s.import_tx_dipole.Line = c.tx;
    s.import_rx_dipole.Line = c.rx;
    import_options().import_line_direction_given = c.given;
    import_options().import_line_direction = c.direction;
    decode_current_tx_line();
    EXPECT_EQ(s.import_tx_dipole.Line, c.expected_tx) << c.tx;
    EXPECT_DOUBLE_EQ(s.import_tx_dipole.LineNumber, c.expected_number) << c.tx;
    EXPECT_EQ(s.import_rx_dipole.Line, c.expected_rx) << c.tx;
    EXPECT_EQ(import_options().import_line_direction, c.expected_direction) << c.tx;
  }
}

TEST_F(ImportValueTest, FixedTxLineIsOnlyForced) {
  ImportState& s = import_state();
  s.import_tx_dipole.LineFixed = -1;
  s.import_tx_dipole.Line = "200E";
  s.import_tx_dipole.LineNumber = 200;
  import_options().import_line_direction_given = -1;
  import_options().import_line_direction = 1;
  decode_current_tx_line();
  EXPECT_EQ(s.import_tx_dipole.Line, "200N");
  EXPECT_EQ(s.import_tx_dipole.LineNumber, 200);
}

// A Vp per unit of current is multiplied by the reading's current; a current of 0 or none
// was not measured, and the file's Vp is kept rather than lost.
TEST_F(ImportValueTest, UnnormalisedVpNeedsAMeasuredCurrent) {
  const struct {
    const char* name;
    int16_t unnormalise;
    double vp;
    float current;
    double expected;
  } cases[] = {
      {"option_off", 0, 2.5, 500, 2.5},        {"measured", -1, 2.5, 500, 1250},
      {"zero_current", -1, 2.5, 0, 2.5},       {"left_out_current", -1, 2.5, -9999, 2.5},
      {"unset_current", -1, 2.5, -99999, 2.5}, {"missing_vp", -1, -9999, 500, -9999},
  };
  for (const auto& c : cases) {
    import_options().import_unnormalise_vp = c.unnormalise;
    import_options().import_current_scale = 1;
    db::ReadingWithTexts r;
    r.PrimaryVoltage = c.vp;
    r.TransmitterCurrent = c.current;
    unnormalise_primary_voltage(r);
    EXPECT_DOUBLE_EQ(r.PrimaryVoltage, c.expected) << c.name;
  }
}

TEST_F(ImportValueTest, ResetReadingRecord) {
  for (int32_t n : {0, 3}) {
    db::ReadingWithTexts& r = db::current_reading();
    r.ReadingData.resize(4);
    for (int v = 1; v <= 6; ++v)
      for (int32_t w = 1; w <= 4; ++w) r.ReadingData.at(v, w) = static_cast<float>(v * 10 + w);
    r.Mx = r.SD = r.PrimaryVoltage = 5;
    r.TransmitterCurrent = 2;
    r.UNIXTime = 9;
    r.TxFourierCoefficientReal = 0;
    ImportElectrode& c1 = import_state().import_tx_dipole.ElectrodeA;
    ImportElectrode& p2 = import_state().import_rx_dipole.ElectrodeB;
    c1 = ImportElectrode{};
    c1.Line = "100N";
    c1.Station = 5;
    c1.X = 1;
    c1.Y = 2;
    c1.Z = 3;
    c1.MapX = 4;
    c1.MapY = 5;
    p2 = c1;
    reset_reading_record(n);
    EXPECT_EQ(r.Mx, -9999);
    EXPECT_EQ(r.SD, -9999);
    EXPECT_EQ(r.PrimaryVoltage, -9999);
    EXPECT_EQ(r.TransmitterCurrent, -99999);
    EXPECT_EQ(r.UNIXTime, -1);
    EXPECT_EQ(r.TxFourierCoefficientReal, 1);
    for (int32_t w = 1; w <= 4; ++w) {
      for (int v = 1; v <= 3; ++v) EXPECT_EQ(r.ReadingData.at(v, w), v * 10 + w);
      for (int v = 4; v <= 6; ++v)
        EXPECT_EQ(r.ReadingData.at(v, w), w <= n ? -1e32f : static_cast<float>(v * 10 + w))
            << n << " " << v << " " << w;
    }
    for (const ImportElectrode* e : {&c1, &p2}) {
      EXPECT_EQ(e->X, -99999);
      EXPECT_EQ(e->Y, -99999);
      EXPECT_EQ(e->Z, -1e32);
      EXPECT_EQ(e->MapX, -99999);
      EXPECT_EQ(e->MapY, -99999);
      EXPECT_EQ(e->Station, 5);
      EXPECT_EQ(e->Line, "100N");
    }
  }
}

TEST_F(ImportValueTest, ExportListingGetsOneLinePerReading) {
  std::ostringstream listing;
  import_state().export_listing = &listing;
  db::ReadingWithTexts& r = db::current_reading();
  r.TxLine = "100N";
  r.RxLine = "100N";
  r.C1 = 0;
  r.C2 = 25;
  r.P1 = 50;
  r.P2 = 75;
  r.PrimaryVoltage = 12.5;
  r.TransmitterCurrent = 1000;
  r.ApparentResistivity = 250;
  r.Mx = 8.25;
  r.ReadingData.resize(2);
  r.ReadingData.at(4, 1) = 10;
  r.ReadingData.at(4, 2) = 6.5;
  scan_reading_hook(3);
  scan_reading_hook(0);  // no listing file: nothing
  EXPECT_EQ(listing.str(), "100N\t100N\t0\t25\t50\t75\t12.5\t1000\t250\t8.25\t10\t6.5\r\n");
  import_state().export_listing = nullptr;
  scan_reading_hook(3);
}

}  // namespace
}  // namespace orvex::import
