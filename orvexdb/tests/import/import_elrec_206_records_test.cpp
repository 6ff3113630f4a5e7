// ELREC binary files of type 206 built in memory: ten windows, the end of the data, the
// electrodes placed from the transmitter and receiver positions by the coordinate
// convention, the gradient array and the values in their units.
#include "../support/elrec_binary_test_support.h"

#include "import/import_options.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvex::import::testing {
namespace {

struct Record206 {
  float vp = 2, current = 3;
  int16_t sp = 4, sd_tenths = 15, repeat = 5, contact_hundredths = 250;
  float a_value = 100, b_value = 400, spacing = 20, line_value = 7;
  int16_t on_time = 2000, delay = 100;
  std::array<int16_t, 10> widths{20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
  int32_t time = 3600;
  int16_t array_code = 0;
  float chargeability = 6;
  std::array<float, 10> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  float resistivity = 8;

  void write(FileBytes& out) const {
    out.put(vp).put(current).zeros(20).put(sp).put(sd_tenths).zeros(8).put(repeat);
    out.put(contact_hundredths).put(a_value).put(b_value).put(spacing).put(line_value);
    out.put(on_time).put(int16_t{0}).put(delay);
    for (int16_t w : widths) out.put(w);
    out.put(time).zeros(1).put(array_code).put(chargeability);
    for (float v : values) out.put(v);
    out.put(resistivity).put(0.0f);
  }
};

// The header's values lie in the first record, which starts at byte 1032.
std::string file_206(const std::vector<Record206>& records) {
  FileBytes out;
  out.zeros(1031);
  for (const Record206& r : records) r.write(out);
  return out.data;
}

class Elrec206Test : public ElrecBinaryTest {
 protected:
  ReaderCall read(const std::vector<Record206>& records) {
    std::istringstream file(file_206(records));
    return read_stream(206, file);
  }
};

TEST_F(Elrec206Test, TenWindowsAndTheValuesInTheirUnits) {
  FileBytes one;
  Record206{}.write(one);
  ASSERT_EQ(one.data.size(), 145u);
  import_options().import_current_scale = 1000;
  Record206 r;
  r.current = -1.5f;
  const ReaderCall call = read({r});
  EXPECT_EQ(call.status, 0);
  ASSERT_EQ(handed().size(), 1u);
  const db::ReadingWithTexts& rd = handed()[0].reading;
  EXPECT_EQ(rd.NumSamples, 10);
  const processing::TimeWindowSet& set = processing::current_window_set();
  for (int32_t w = 1; w <= 10; ++w) {
    EXPECT_EQ(rd.ReadingData.at(1, w), 90 + 20 * w) << w;
    EXPECT_EQ(set.Windows.at(static_cast<std::size_t>(w - 1)), 90 + 20 * w) << w;
    EXPECT_EQ(rd.ReadingData.at(2, w), 20);
    EXPECT_EQ(rd.ReadingData.at(4, w), w);
    EXPECT_EQ(rd.ReadingData.at(6, w), w);
  }
  EXPECT_EQ(rd.TransmitterCurrent, -1500);  // the sign is kept
  EXPECT_DOUBLE_EQ(rd.SD, 1.5);
  EXPECT_DOUBLE_EQ(rd.ContactResistance, 2.5);
  EXPECT_EQ(rd.RepeatCount, 5);
  EXPECT_EQ(rd.SelfPotential, 4);
  EXPECT_EQ(rd.OnTime, 2000);
  EXPECT_EQ(rd.TotalChargeability, 6);
  EXPECT_EQ(rd.ApparentResistivity, 8);
  EXPECT_DOUBLE_EQ(rd.ReadingDateTime, util::day_number(1990, 1, 1) + 1.0 / 24);
}

TEST_F(Elrec206Test, TheTimeStampEndsTheData) {
  Record206 end;
  end.time = 0;
  Record206 bad;
  bad.time = -5;
  const ReaderCall call = read({Record206{}, end, Record206{}});
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(read({Record206{}, bad}).status, -1);
}

// With a type chosen and "Ignore data not of specified type": a record of another array
// is read and counted for the file's summary, neither listed nor handed on.
TEST_F(Elrec206Test, ARecordOfAnotherArrayIsCountedAsPassedOver) {
  import_options().import_survey_type = 1;  // dipole-dipole, code 0
  import_options().import_ignore_other_arrays = -1;
  Record206 pole_dipole;
  pole_dipole.array_code = 1;
  const ReaderCall call = read({Record206{}, pole_dipole});
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_EQ(call.reasons.count(ImportReason::OtherArrayType), 1);
  EXPECT_EQ(handed().size(), 1u);
  import_options().import_survey_type = 0;
  import_options().import_ignore_other_arrays = 0;
}

TEST_F(Elrec206Test, ElectrodesFromThePositionsAndTheConvention) {
  import_options().import_coord_convention = 1;
  const struct {
    const char* what;
    int16_t code;
    float a_value, spacing, line_value;
    std::array<double, 4> stations;
    const char* tx_line;
    const char* rx_line;
  } cases[] = {
      {"dipole-dipole", 0, 100, 20, 7, {90, 110, 390, 410}, "7", "7"},
      {"pole-dipole", 1, 100, 20, 7, {100, 100, 390, 410}, "7", "7"},
      // The line keeps its sign, so that lines -30 and 30 stay apart.
      {"negative line", 0, 100, 20, -30, {90, 110, 390, 410}, "-30", "-30"},
      {"gradient", 3, 100, -20, 500, {-500, 500, 80, 100}, "0", "400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handed().clear();
    Record206 r;
    r.array_code = c.code;
    r.a_value = c.a_value;
    r.spacing = c.spacing;
    r.line_value = c.line_value;
    ASSERT_EQ(read({r}).status, 0);
    ASSERT_EQ(handed().size(), 1u);
    EXPECT_EQ(handed()[0].stations, c.stations);
    EXPECT_EQ(handed()[0].tx_line, c.tx_line);
    EXPECT_EQ(handed()[0].rx_line, c.rx_line);
  }
  EXPECT_EQ(handed()[0].tx_number, 0);
  EXPECT_EQ(import_state().survey_a_spacing, 20);
}

TEST_F(Elrec206Test, WindowWidthsBeyondSixteenBitsAreAFault) {
  Record206 r;
  r.widths = {20000, 20000};
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  EXPECT_EQ(read({r}).status, -2);
  EXPECT_EQ(prompt_->texts().back().rfind("An error occurred decoding line  1: Overflow", 0), 0u)
      << prompt_->texts().back();
  EXPECT_TRUE(handed().empty());
}

}  // namespace
}  // namespace orvex::import::testing
