// ELREC binary files built in memory: the header checks and listing, the record frame
// (on-time filter, pole-pole spacing, typed lines, failures), the windows of Prosys
// records, the oldest variant's records and the Prosys electrode geometry.
#include "../support/elrec_binary_test_support.h"

#include "import/import_options.h"
#include "import/readers/elrec/elrec_220_geometry.h"
#include "import/readers/elrec/elrec_binary_header.h"
#include "import/readers/elrec/elrec_binary_records.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

namespace orvex::import::testing {
namespace {

class ElrecBinaryRecordTest : public ElrecBinaryTest {
 protected:
  void SetUp() override {
    ElrecBinaryTest::SetUp();
    reset_elrec_coordinate_choices();
    dump_reader_state().elrec.elrec_file_version = 1;
  }
  ReaderCall read(const std::vector<ProsysRecord>& records, int32_t action = kScan) {
    std::istringstream file(prosys_file(records));
    return read_stream(220, file, action);
  }
  std::vector<float> centres() const {
    const db::DecayMatrix& d = handed().at(0).reading.ReadingData;
    std::vector<float> c;
    for (int32_t w = 1; w <= d.windows(); ++w) c.push_back(d.at(1, w));
    return c;
  }
};

// ---- Prosys windows -------------------------------------------------------------------

TEST_F(ElrecBinaryRecordTest, WindowsFollowTheRecordWidths) {
  struct Case {
    const char* what;
    std::array<float, 20> widths;
    std::vector<float> centres;
    float first_width;
  };
  std::array<float, 20> twentieth{};
  twentieth[19] = 5;
  const Case cases[] = {
      {"three widths", {10, 20, 40}, {105, 120, 150}, 10},
      {"no widths", {}, {100}, 2000},
  };
  for (const Case& c : cases) {
    handed().clear();
    ProsysRecord r;
    r.widths = c.widths;
    ASSERT_EQ(read({r}).status, 0) << c.what;
    EXPECT_EQ(centres(), c.centres) << c.what;
    EXPECT_EQ(handed()[0].reading.ReadingData.at(2, 1), c.first_width) << c.what;
  }
  handed().clear();
  ProsysRecord r;
  r.widths = twentieth;
  read({r});
  EXPECT_EQ(handed()[0].reading.NumSamples, 20);
}

TEST_F(ElrecBinaryRecordTest, EveryFileVersionLeadsToItsRecords) {
  struct Case {
    int32_t version;
    std::string header_tail;  // after the version word, the 16-bit value and 1023 bytes
  };
  FileBytes v4;
  v4.zeros(260).put(int16_t{2}).put(int16_t{3}).zeros(3).put(int16_t{0});
  const Case cases[] = {
      {1, ""}, {2, std::string(768000, '\0')}, {3, std::string(1561 - 1029, '\0')}, {4, v4.data}};
  for (const Case& c : cases) {
    handed().clear();
    dump_reader_state().elrec.elrec_file_version = c.version;
    FileBytes out;
    out.put(c.version).put(int16_t{0}).zeros(1023);
    out.data += c.header_tail;
    std::vector<ProsysRecord> records(4);
    for (int16_t layout = 0; layout < 4; ++layout) {
      records[layout].layout = layout;
      records[layout].resistivity = 10.0f + layout;
      records[layout].write(out, c.version);
    }
    std::istringstream file(out.data);
    const ReaderCall call = read_stream(220, file);
    EXPECT_EQ(call.status, 0) << c.version;
    ASSERT_EQ(handed().size(), 4u) << c.version;
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(handed()[i].reading.ApparentResistivity, 10.0 + i) << c.version;
    EXPECT_EQ(pane().find("incomplete"), std::string::npos) << c.version;
  }
}

TEST_F(ElrecBinaryRecordTest, ASetChosenForTheImportReplacesASingleWindow) {
  ImportOptions& o = import_options();
  o.import_window_set_index = 1;
  o.import_window_count = 2;
  o.import_first_delay = 50;
  o.import_window_widths = {10, 30};
  ProsysRecord r;
  r.widths = {};
  read({r});
  EXPECT_EQ(centres(), (std::vector<float>{55, 75}));
  // A set larger than the record can hold ends the file through the error path.
  o.import_window_count = 21;
  o.import_window_widths.assign(21, 10);
  handed().clear();
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  EXPECT_EQ(read({r}).status, -2);
  EXPECT_TRUE(handed().empty());
}

TEST_F(ElrecBinaryRecordTest, EmptyOddWindowsOfAChosenSetAreFilledIn) {
  import_options().import_window_set_index = 1;
  struct Case {
    float w2, w4, w6;
    float window1, window3;
  };
  // The weights 9, -10, 3 add up to 2: a flat decay stays flat.
  const Case cases[] = {{8, 4, 2, static_cast<float>(std::sqrt(428.0 / 2)), 6}, {5, 5, 5, 5, 5}};
  for (const Case& c : cases) {
    handed().clear();
    ProsysRecord r;
    r.widths.fill(10);
    r.values = {0, c.w2, 0, c.w4, 0, c.w6, 7, 7};
    read({r});
    const db::DecayMatrix& d = handed().at(0).reading.ReadingData;
    EXPECT_FLOAT_EQ(d.at(4, 1), c.window1);
    EXPECT_FLOAT_EQ(d.at(4, 3), c.window3);
    EXPECT_FLOAT_EQ(d.at(6, 3), c.window3);
    EXPECT_EQ(d.at(4, 2), c.w2);
  }
}

// ---- frame ---------------------------------------------------------------------------

TEST_F(ElrecBinaryRecordTest, OnTimeFilterSkipsOtherOnTimesWithoutListingThem) {
  struct Case {
    float specified, on_time;
    bool kept;
  };
  const Case cases[] = {
      {0.4f, 3, true}, {0.5f, 3, true}, {1.5f, 3, false}, {2, 2.05f, true}, {2, 2.2f, false}};
  for (const Case& c : cases) {
    handed().clear();
    import_options().import_on_time_given = -1;
    import_options().import_on_time = c.specified;
    ProsysRecord r;
    r.on_time = c.on_time;
    const ReaderCall call = read({r});
    EXPECT_EQ(call.reading_counter, 1);
    EXPECT_EQ(handed().size(), c.kept ? 1u : 0u) << c.specified << " " << c.on_time;
    EXPECT_EQ(call.reasons.count(ImportReason::OtherOnTime), c.kept ? 0 : 1);
    EXPECT_EQ(pane().find("  10.0  "), c.kept ? pane().find("  10.0  ") : std::string::npos);
  }
}

TEST_F(ElrecBinaryRecordTest, FrameFailuresCarryTheirMessage) {
  std::istringstream file(prosys_file({ProsysRecord{}}));
  file.seekg(1029);
  ReaderCall call;
  call.file = &file;
  call.line_counter = 4;
  std::string message;
  import_state().import_file_type = 207;
  read_elrec_binary_records(call, message);
  EXPECT_EQ(message, "Unrecognised format");
  EXPECT_EQ(call.status, -2);

  file.clear();
  file.seekg(1029);
  import_state().import_file_type = 220;
  elrec_coordinate_choices().elrec_coord_source[2] = 13;
  message.clear();
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  read_elrec_binary_records(call, message);
  EXPECT_EQ(message,
            "An error occurred decoding line  5: The coordinate source 13 is not one of 1 to 12");
  EXPECT_EQ(call.status, -2);
}

TEST_F(ElrecBinaryRecordTest, PolePoleSpacingIsAskedOnce) {
  struct Case {
    std::optional<std::string> answer;
    float spacing;
  };
  const Case cases[] = {{std::nullopt, 100}, {"abc", 100}, {"-5", 100}, {"50", 50}};
  for (const Case& c : cases) {
    import_options().import_pole_spacing = 0;
    prompt_->queue_input(c.answer);
    ProsysRecord r;
    r.array_code = 2;
    r.coordinates = {10, 99999.99f, 20, 99999.99f};
    const ReaderCall call = read({r, r});
    EXPECT_EQ(call.reading_counter, 2);
    EXPECT_EQ(import_options().import_pole_spacing, c.spacing);
    EXPECT_EQ(prompt_->unused_answers(), 0u);
  }
  EXPECT_EQ(handed().back().reading.SurveyType, 5);
}

TEST_F(ElrecBinaryRecordTest, TypedLinesPlaceTheElectrodes) {
  ImportDipole& tx = import_state().import_tx_dipole;
  tx.LineFixed = -1;
  tx.Line = "100E";
  tx.LineNumber = 100;
  ImportDipole& rx = import_state().import_rx_dipole;
  rx.LineFixed = -1;
  rx.Line = "200N";
  rx.LineNumber = 200;
  ProsysRecord r;
  r.coordinates = {250, 260, 20, 30};
  read({r});
  const HandedReading& h = handed().at(0);
  EXPECT_EQ(h.x[0], 100);
  EXPECT_EQ(h.y[0], 250);
  EXPECT_EQ(h.x[1], 100);
  EXPECT_EQ(h.y[1], 260);
  EXPECT_EQ(h.x[2], 20);
  EXPECT_EQ(h.y[2], 200);
  EXPECT_EQ(h.tx2_line, "100E");
}

TEST_F(ElrecBinaryRecordTest, APartialLastRecordIsReportedNotStored) {
  std::string bytes = prosys_file({ProsysRecord{}, ProsysRecord{}});
  bytes.resize(bytes.size() - 100);
  std::istringstream file(bytes);
  const ReaderCall call = read_stream(220, file);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_NE(pane().find("record 2 incomplete"), std::string::npos);
}

// ---- header --------------------------------------------------------------------------

FileBytes header_205(int16_t array_code, int16_t on_time, int16_t integration, int16_t delay,
                     std::array<int16_t, 20> widths) {
  FileBytes out;
  out.put(int16_t{17}).zeros(130 - 2).put(static_cast<uint8_t>(array_code));
  out.put(on_time).put(integration).put(delay);
  for (int16_t w : widths) out.put(w);
  return out;
}

TEST_F(ElrecBinaryRecordTest, HeaderChecksStopTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t code;
    std::string message;
  };
  ProsysRecord seven;
  seven.array_code = 7;
  const Case cases[] = {
      {"array code 7", prosys_file({seven}), 220, "Array type  7 is not supported "},
      {"negative integration", header_205(0, 500, -5, 60, {20}).data, 205,
       "Chargeability integration time is invalid -5"},
      {"negative delay", header_205(0, 500, 20, -1, {20}).data, 205,
       "Offset time value is invalid -1"},
      {"no on time", header_205(0, 0, -5, -1, {20}).data, 205, ""},
  };
  for (const Case& c : cases) {
    import_state().import_file_type = c.code;
    std::istringstream file(c.bytes);
    std::string message;
    EXPECT_EQ(decode_elrec_binary_header(file, message), c.message.empty() ? 0 : -2) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
  // Scanning shows the message; importing writes it to the text pane instead.
  std::istringstream file(prosys_file({seven}));
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  EXPECT_EQ(read_stream(220, file).status, -2);
  EXPECT_EQ(prompt_->texts().back(), "Array type  7 is not supported ");
  std::istringstream again(prosys_file({seven}));
  EXPECT_EQ(read_stream(220, again, kImport).status, -2);
  EXPECT_NE(pane().find("Array type  7 is not supported "), std::string::npos);
}

TEST_F(ElrecBinaryRecordTest, ProsysRecordsMustFollowOneAnother) {
  // Four bytes more after the first record than its version and layout allow: the
  // second record would be read four bytes early, and nothing of the file is taken.
  FileBytes out;
  out.put(int32_t{1}).put(int16_t{0}).zeros(1023);
  ProsysRecord{}.write(out, 1);
  out.put(int16_t{0}).put(int16_t{7});
  ProsysRecord{}.write(out, 1);
  import_state().import_file_type = 220;
  std::istringstream file(out.data);
  std::string message;
  EXPECT_EQ(decode_elrec_binary_header(file, message), -2);
  EXPECT_EQ(message,
            "The records of the file do not follow one another: record 2 at byte 1334 has the "
            "layout code 7");
  std::istringstream again(out.data);
  EXPECT_EQ(read_stream(220, again, kImport).status, -2);
  EXPECT_TRUE(handed().empty());
}

TEST_F(ElrecBinaryRecordTest, MovedHeaderIsRead768000BytesOn) {
  for (const int32_t code : {208, 213}) {
    const int64_t base = code == 213 ? 768000 : 0;
    FileBytes out;
    out.zeros(static_cast<std::size_t>(base + 1029)).put(uint8_t{3}).zeros(1);
    out.put(int16_t{4}).put(1999.5f).put(40.0f).zeros(40);
    import_state().import_file_type = code;
    dump_reader_state().import_listing_text.clear();
    std::istringstream file(out.data);
    std::string message;
    ASSERT_EQ(decode_elrec_binary_header(file, message), 0) << message;
    const std::string& listing = dump_reader_state().import_listing_text;
    EXPECT_NE(listing.find("number of data channels  4\r\n"), std::string::npos) << code;
    EXPECT_NE(listing.find("on time  2000\r\n"), std::string::npos) << code;
    EXPECT_NE(listing.find("mDelay  40\r\n"), std::string::npos) << code;
    EXPECT_NE(listing.find("ArrayType Gradient Array\r\n"), std::string::npos) << code;
    EXPECT_EQ(db::current_reading().MxEnd, 140 + 1260) << code;
  }
}

// ---- the oldest variant ----------------------------------------------------------------

struct Record205 {
  int32_t time = 3600;
  std::array<float, 6> g{};
  void write(FileBytes& out) const {
    out.put(time);
    for (float v : g) out.put(v);
    out.put(1.5f).put(int16_t{4}).put(2.0f).put(3.0f).put(4.0f);
    for (int i = 1; i <= 20; ++i) out.put(static_cast<float>(i));
    out.put(5.0f).put(6.0f).put(7.0f).put(8.0f).zeros(8);
  }
};

TEST_F(ElrecBinaryRecordTest, OldestVariantHeaderAndRecords) {
  struct Case {
    const char* what;
    int16_t array_code;
    std::array<float, 6> g;
    std::array<double, 4> stations;
  };
  const Case cases[] = {
      {"dipole-dipole", 0, {400, 100, -50}, {400, 450, 50, 100}},
      {"equal positions", 0, {100, 100, 10}, {90, 100, 100, 110}},
      {"gradient", 3, {100, 0, -20, 5, 500}, {5, 500, 80, 100}},
  };
  for (const Case& c : cases) {
    handed().clear();
    FileBytes out = header_205(c.array_code, 500, 20, 60, {20, 20, 40});
    Record205 r;
    r.g = c.g;
    r.write(out);
    Record205{0}.write(out);
    Record205{}.write(out);
    std::istringstream file(out.data);
    const ReaderCall call = read_stream(205, file);
    EXPECT_EQ(call.status, 0) << c.what;
    ASSERT_EQ(handed().size(), 1u) << c.what;
    EXPECT_EQ(handed()[0].stations, c.stations) << c.what;
    const db::ReadingWithTexts& rd = handed()[0].reading;
    EXPECT_EQ(rd.NumSamples, 20);
    EXPECT_EQ(rd.ReadingData.at(1, 1), 70);
    EXPECT_EQ(rd.ReadingData.at(1, 2), 90);
    EXPECT_EQ(rd.ReadingData.at(1, 3), 120);
    EXPECT_EQ(rd.ReadingData.at(4, 20), 20);
    EXPECT_EQ(rd.MxStart, 160);
    EXPECT_EQ(rd.RepeatCount, 4);
    EXPECT_EQ(rd.ApparentResistivity, 7);
    EXPECT_DOUBLE_EQ(rd.ReadingDateTime, util::day_number(1990, 1, 1) + 1.0 / 24);
  }
  FileBytes out = header_205(0, 500, 20, 60, {20});
  Record205{-5}.write(out);
  std::istringstream file(out.data);
  EXPECT_EQ(read_stream(205, file).status, -1);
}

// ---- Prosys geometry ----------------------------------------------------------------

TEST_F(ElrecBinaryRecordTest, InstrumentNullsBecomeMissing) {
  const struct {
    double value;
    double expected;
  } cases[] = {{99999.99, -99999},     {100099.05, -99999}, {99999.05, -99999}, {9999999, -99999},
               {9999998.5, 9999998.5}, {NAN, -99999},       {INFINITY, -99999}, {250, 250}};
  for (const auto& c : cases) EXPECT_EQ(without_instrument_null(c.value), c.expected) << c.value;
}

TEST_F(ElrecBinaryRecordTest, CoordinatesThatAreNotNumbersBecomeMissing) {
  import_options().import_line_direction = 3;
  ProsysRecord r;
  r.coordinates = {NAN, 10, 20, 30, 0, 0, INFINITY, 0, NAN};
  read({r});
  const HandedReading& h = handed().at(0);
  EXPECT_EQ(h.stations[0], -99999);
  EXPECT_EQ(h.rx_line, "-99999N");
  EXPECT_EQ(h.reading.ReadingData.windows(), 3);
  EXPECT_EQ(import_state().import_tx_dipole.ElectrodeA.Z, db::kNullCoord);
}

TEST_F(ElrecBinaryRecordTest, SwapAndPoleElectrodes) {
  reader_choices_.swap_elrec_coordinate_order = true;
  ProsysRecord r;
  r.coordinates = {10, 20, 30, 40, 1, 2, 3, 4};
  read({r});
  EXPECT_EQ(handed().at(0).stations, (std::array<double, 4>{1, 2, 3, 4}));
  reader_choices_.swap_elrec_coordinate_order = false;

  handed().clear();
  r.array_code = 2;
  r.coordinates = {10, 99999.99f, 20, 30};
  read({r});
  EXPECT_EQ(handed().at(0).stations, (std::array<double, 4>{10, 10, 20, 30}));
  EXPECT_EQ(handed().at(0).reading.SurveyType, 2);
  EXPECT_EQ(handed().at(0).reading.ArrayTypeName, "Pole-Dipole");
}

TEST_F(ElrecBinaryRecordTest, ChosenArrayTypeRejectsOtherCodes) {
  import_options().import_survey_type = 1;
  import_options().import_ignore_other_arrays = -1;
  std::vector<ProsysRecord> records(3);
  records[1].array_code = 10;
  records[2].array_code = 13;
  const ReaderCall call = read(records, kScan);
  EXPECT_EQ(call.reading_counter, 3);
  EXPECT_EQ(call.reasons.count(ImportReason::OtherArrayType), 2);
  ASSERT_EQ(handed().size(), 1u);
  EXPECT_EQ(handed()[0].reading.ArrayTypeName, "Dipole-Dipole");
}

TEST_F(ElrecBinaryRecordTest, LinesFromTheReceiverDirection) {
  import_options().import_line_direction = 3;
  struct Case {
    std::array<float, 12> c;
    const char* component;
    const char* rx_line;
    const char* tx_line;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 7}, "Ex", "7N", "5N"},
      {{1, 2, 3, 3, 5, 6, 7, 8}, "Ey", "3E", "1E"},
      {{1, 2, 3, 3, 5, 6, 7, 7}, "Ex", "7N", "5N"},
  };
  for (const Case& c : cases) {
    handed().clear();
    ProsysRecord r;
    r.coordinates = c.c;
    read({r});
    const HandedReading& h = handed().at(0);
    EXPECT_EQ(h.reading.Component, c.component);
    EXPECT_EQ(h.rx_line, c.rx_line);
    EXPECT_EQ(h.rx2_line, c.rx_line);
    EXPECT_EQ(h.tx_line, c.tx_line);
  }
}

TEST_F(ElrecBinaryRecordTest, TypedReceiverLineGivesTheTransmitterLine) {
  ImportDipole& rx = import_state().import_rx_dipole;
  rx.LineFixed = -1;
  rx.Line = "100N";
  rx.LineNumber = 100;
  read({ProsysRecord{}});
  EXPECT_EQ(handed().at(0).tx_line, "100");
  EXPECT_EQ(handed().at(0).tx_number, 100);
}

TEST_F(ElrecBinaryRecordTest, LinesFromTheChosenCoordinates) {
  ProsysRecord r;
  r.coordinates = {0, 10, 20, 30, 12.5f, 0, 40, 0};
  elrec_coordinate_choices().elrec_coord_offset[1] = 100;
  read({r});
  const HandedReading& h = handed().at(0);
  EXPECT_EQ(h.tx_line, "12.5");
  EXPECT_EQ(h.rx_line, "140");
  EXPECT_EQ(h.rx_number, 140);
  EXPECT_EQ(h.reading.ReadingChannel, 1);
}

}  // namespace
}  // namespace orvex::import::testing
