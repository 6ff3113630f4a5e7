// ELREC binary files of types 208, 209 and 211 to 214 built in memory: the record length
// of every type and layout code, the array codes and poles, the measured values and the
// lines.
#include "../support/elrec_binary_test_support.h"

#include "import/import_options.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"

#include <gtest/gtest.h>

#include <limits>

#include <sstream>

namespace orvex::import::testing {
namespace {

class ElrecSignatureRecordTest : public ElrecBinaryTest {
 protected:
  void SetUp() override {
    ElrecBinaryTest::SetUp();
    reset_elrec_coordinate_choices();
  }
  ReaderCall read(int32_t code, const std::vector<ProsysRecord>& records,
                  const std::vector<SignatureTail>& tails = {}, int32_t action = kScan) {
    std::istringstream file(signature_file(code, records, tails));
    return read_stream(code, file, action);
  }
};

TEST_F(ElrecSignatureRecordTest, EveryTypeAndLayoutHasItsRecordLength) {
  const struct {
    int32_t code;
    int16_t layout;
    std::size_t length;
    bool dated;
  } cases[] = {{211, 0, 248, false}, {208, 0, 280, false}, {209, 0, 280, false},
               {209, 3, 280, false}, {214, 1, 280, false}, {209, 2, 296, false},
               {212, 0, 304, true},  {213, 0, 304, true},  {214, 2, 304, true},
               {214, 3, 304, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " layout " + std::to_string(c.layout));
    handed().clear();
    std::vector<ProsysRecord> records(3);
    std::vector<SignatureTail> tails(3);
    for (std::size_t i = 0; i < 3; ++i) {
      records[i].layout = c.layout;
      records[i].resistivity = 10.0f + static_cast<float>(i);
      records[i].coordinates = {0, 10, 20, 30, 5, 5, 7, 7, 1, 2, 3, 4};
      tails[i].repeat = 3.0f + static_cast<float>(i);
      tails[i].date = 44000.5 + static_cast<double>(i);
    }
    const std::string bytes = signature_file(c.code, records, tails);
    const std::size_t base = (c.code == 213 ? 768000 : 0) + 1029;
    ASSERT_EQ(bytes.size() - base, 3 * c.length);
    std::istringstream file(bytes);
    const ReaderCall call = read_stream(c.code, file);
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(pane().find("incomplete"), std::string::npos);
    ASSERT_EQ(handed().size(), 3u);
    const db::ReadingWithTexts& third = handed()[2].reading;
    EXPECT_EQ(third.ApparentResistivity, 12);
    EXPECT_EQ(handed()[2].stations, (std::array<double, 4>{0, 10, 20, 30}));
    EXPECT_EQ(handed()[2].rx_line, "7");
    EXPECT_EQ(handed()[2].tx_line, "5");
    if (c.code == 211) {
      EXPECT_EQ(third.RepeatCount, 1);  // the driver's default: no tail
    } else {
      EXPECT_EQ(third.RepeatCount, 5);
      EXPECT_EQ(third.ReadingChannel, 4);  // from the channel byte, not the measurement number
      EXPECT_FLOAT_EQ(static_cast<float>(third.ContactResistance), 1.25f);
    }
    if (c.dated)
      EXPECT_EQ(third.ReadingDateTime, 44002.5);
    else
      EXPECT_NE(third.ReadingDateTime, 44002.5);
  }
}

TEST_F(ElrecSignatureRecordTest, ArrayCodesAndPoles) {
  import_options().import_pole_spacing = 10;  // no question for the pole-pole reading
  const float m = 99999.99f;
  const struct {
    const char* what;
    int32_t chosen;
    int16_t code;
    std::array<float, 4> stations;
    std::array<double, 4> expected;
    int32_t survey_type;
    const char* name;
  } cases[] = {
      {"pole-pole with both receivers", 0, 2, {10, m, 20, 30}, {10, 10, 20, 30}, 2, "Pole-Dipole"},
      {"code 10 without C2 and P2", 0, 10, {10, m, 20, m}, {10, 10, 20, 20}, 5, "Pole-Pole"},
      {"pole-dipole without C1", 0, 1, {m, 10, 20, 30}, {10, 10, 20, 30}, 2, "Pole-Dipole"},
      {"code 9 as defined in file", 0, 9, {0, 10, 20, 30}, {0, 10, 20, 30}, 1, "Dipole-Dipole"},
      {"chosen gradient", 3, 0, {0, 10, 20, 30}, {0, 10, 20, 30}, 3, "Gradient Array"},
      {"near 99999 kept 0.5 away",
       0,
       0,
       {99998.5f, 10, 20, 30},
       {99998.5, 10, 20, 30},
       1,
       "Dipole-Dipole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handed().clear();
    import_options().import_survey_type = c.chosen;
    ProsysRecord r;
    r.array_code = c.code;
    r.coordinates = {c.stations[0], c.stations[1], c.stations[2], c.stations[3]};
    read(208, {r});
    ASSERT_EQ(handed().size(), 1u);
    EXPECT_EQ(handed()[0].stations, c.expected);
    EXPECT_EQ(handed()[0].reading.SurveyType, c.survey_type);
    EXPECT_EQ(handed()[0].reading.ArrayTypeName, c.name);
  }
  // A chosen type with the ignore option: counted, neither listed nor handed on.
  handed().clear();
  import_options().import_survey_type = 2;
  import_options().import_ignore_other_arrays = -1;
  const ReaderCall call = read(208, {ProsysRecord{}});
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(call.reasons.count(ImportReason::OtherArrayType), 1);
  EXPECT_TRUE(handed().empty());
  EXPECT_EQ(pane().find("       0.0      10.0"), std::string::npos);
}

TEST_F(ElrecSignatureRecordTest, MeasuredValues) {
  ImportOptions& o = import_options();
  o.import_current_scale = 1000;
  ProsysRecord r;
  r.skip = 3;
  r.current = -2.5f;
  r.sd = 0.5f;
  r.coordinates = {10, 20, 30, 40, 1, 2, 3, 4, 91, 92, 93, 94};
  reader_choices_.swap_elrec_coordinate_order = true;
  read(212, {r});
  ASSERT_EQ(handed().size(), 1u);
  const HandedReading& h = handed()[0];
  EXPECT_EQ(h.reading.UseReading, 0);
  EXPECT_EQ(h.reading.TransmitterCurrent, 2500);
  EXPECT_TRUE(h.reasons.has(ImportReason::CurrentSignDropped))
      << "the summary counts the sign it dropped";
  EXPECT_EQ(h.reading.SD, 0.5);
  EXPECT_EQ(h.reading.Mx, 5);
  EXPECT_EQ(h.reading.TotalChargeability, 5);
  // Swapped: the stations come from 5 to 8, the lines from 1 and 3; elevations stay.
  EXPECT_EQ(h.stations, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(h.tx_line, "10");
  EXPECT_EQ(h.rx_line, "30");
  EXPECT_EQ(import_state().import_rx_dipole.ElectrodeB.Z, 94);
  reader_choices_.swap_elrec_coordinate_order = false;
}

TEST_F(ElrecSignatureRecordTest, WindowsOfTheRecord) {
  ProsysRecord r;
  r.widths = {10, 20, 40};
  r.values = {1, 2, 3, 4};
  read(208, {r});
  EXPECT_FALSE(handed().at(0).reasons.has(ImportReason::CurrentSignDropped));
  const db::DecayMatrix& d = handed().at(0).reading.ReadingData;
  ASSERT_EQ(d.windows(), 3);
  EXPECT_EQ(d.at(1, 1), 105);
  EXPECT_EQ(d.at(1, 2), 120);
  EXPECT_EQ(d.at(1, 3), 150);
  EXPECT_EQ(d.at(5, 3), 3);
  handed().clear();
  r.widths = {};
  read(208, {r});
  EXPECT_EQ(handed().at(0).reading.ReadingData.at(2, 1), 2000);
  EXPECT_EQ(handed().at(0).reading.ReadingData.at(1, 1), 100);
}

TEST_F(ElrecSignatureRecordTest, TypedReceiverLineGivesTheTransmitterLine) {
  ImportDipole& rx = import_state().import_rx_dipole;
  rx.LineFixed = -1;
  rx.Line = "100N";
  rx.LineNumber = 100;
  rx.Line2 = "100N";
  ProsysRecord r;
  r.coordinates = {0, 10, 20, 30, 5, 5, 7, 7};
  read(208, {r});
  EXPECT_EQ(handed().at(0).tx_line, "100");
  EXPECT_EQ(handed().at(0).tx_number, 100);
  EXPECT_EQ(handed().at(0).rx_line, "100N");
}

TEST_F(ElrecSignatureRecordTest, RecordFaultsEndTheFileWithTheirMessage) {
  // A source outside 1 to 12.
  elrec_coordinate_choices().elrec_coord_source[1] = 13;
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  EXPECT_EQ(read(208, {ProsysRecord{}}).status, -2);
  EXPECT_EQ(prompt_->texts().back(),
            "An error occurred decoding line  1: The coordinate source 13 is not one of 1 to 12");
  // A repeat count that is no number, or too large for a count (found by fuzzing):
  // the record's error, not an undefined conversion.
  reset_elrec_coordinate_choices();
  for (float repeat : {std::numeric_limits<float>::quiet_NaN(), 3e9f}) {
    SignatureTail tail;
    tail.repeat = repeat;
    prompt_->queue_answer(kestrine::prompt::Answer::Ok);
    EXPECT_EQ(read(208, {ProsysRecord{}}, {tail}).status, -2) << repeat;
    EXPECT_EQ(prompt_->texts().back(), "An error occurred decoding line  1: Overflow") << repeat;
  }
  // A last record cut short is reported, the ones before it kept.
  handed().clear();
  handed().clear();
  std::string bytes = signature_file(213, {ProsysRecord{}, ProsysRecord{}});
  bytes.resize(bytes.size() - 10);
  std::istringstream file(bytes);
  const ReaderCall call = read_stream(213, file);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(handed().size(), 1u);
  EXPECT_NE(pane().find("record 2 incomplete"), std::string::npos);
}

}  // namespace
}  // namespace orvex::import::testing
