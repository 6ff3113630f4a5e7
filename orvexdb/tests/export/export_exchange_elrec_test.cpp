// ELREC binary files of the exchange export: the preamble, the record of a reading with
// its electrode positions, array codes and window slots, whole exports read back by a
// reader written here from the byte layout and by the program's own ELREC reader, the
// all-lines file of a gradient survey and the window sets the format cannot hold.
#include "exchange_test_support.h"
#include "../support/elrec_binary_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/elrec_binary_files.h"
#include "export/output_dispatch.h"

#include "import/readers/elrec/elrec_format_detection.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

// A record as the layout describes it, read at its byte offsets, least significant byte
// first.
struct ElrecLaidRecord {
  int16_t array_code = 0, one = 0;
  float on_time = 0, first_delay = 0;
  int16_t zeros[2]{};
  std::array<float, 8> positions{};
  std::array<float, 4> elevations{};
  float sp = 0, vp = 0, current = 0, rho = 0, mx = 0, sd = 0;
  std::array<float, 20> widths{}, values{};
  std::array<int16_t, 8> flags{};
  std::array<float, 4> spare{};
};

template <typename T>
T laid_value(const std::string& bytes, std::size_t at) {
  uint64_t raw = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    raw |= uint64_t{static_cast<unsigned char>(bytes.at(at + i))} << (8 * i);
  T v;
  if constexpr (sizeof(T) == 2) {
    const auto h = static_cast<uint16_t>(raw);
    std::memcpy(&v, &h, 2);
  } else {
    const auto w = static_cast<uint32_t>(raw);
    std::memcpy(&v, &w, 4);
  }
  return v;
}

// The records after the 1029-byte preamble; the file must hold whole records only.
std::vector<ElrecLaidRecord> read_laid_records(const std::string& bytes) {
  std::vector<ElrecLaidRecord> records;
  EXPECT_GE(bytes.size(), 1029u);
  EXPECT_EQ((bytes.size() - 1029) % 280, 0u);
  for (std::size_t r = 1029; r + 280 <= bytes.size(); r += 280) {
    ElrecLaidRecord x;
    x.array_code = laid_value<int16_t>(bytes, r);
    x.one = laid_value<int16_t>(bytes, r + 2);
    x.on_time = laid_value<float>(bytes, r + 4);
    x.first_delay = laid_value<float>(bytes, r + 8);
    x.zeros[0] = laid_value<int16_t>(bytes, r + 12);
    x.zeros[1] = laid_value<int16_t>(bytes, r + 14);
    for (std::size_t k = 0; k < 8; ++k) x.positions[k] = laid_value<float>(bytes, r + 16 + 4 * k);
    for (std::size_t k = 0; k < 4; ++k) x.elevations[k] = laid_value<float>(bytes, r + 48 + 4 * k);
    x.sp = laid_value<float>(bytes, r + 64);
    x.vp = laid_value<float>(bytes, r + 68);
    x.current = laid_value<float>(bytes, r + 72);
    x.rho = laid_value<float>(bytes, r + 76);
    x.mx = laid_value<float>(bytes, r + 80);
    x.sd = laid_value<float>(bytes, r + 84);
    for (std::size_t k = 0; k < 20; ++k) x.widths[k] = laid_value<float>(bytes, r + 88 + 4 * k);
    for (std::size_t k = 0; k < 20; ++k) x.values[k] = laid_value<float>(bytes, r + 168 + 4 * k);
    for (std::size_t k = 0; k < 8; ++k) x.flags[k] = laid_value<int16_t>(bytes, r + 248 + 2 * k);
    for (std::size_t k = 0; k < 4; ++k) x.spare[k] = laid_value<float>(bytes, r + 264 + 4 * k);
    records.push_back(x);
  }
  return records;
}

// The bytes of a file.
std::string elrec_file_bytes(const fs::path& file) {
  std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(in) << file;
  return bytes;
}

TEST(ExchangeElrecPreamble, BytesOfThePreamble) {
  const double date =
      util::date_value(util::day_number(2024, 3, 7), (13 * 3600 + 5 * 60 + 9) / 86400.0);
  const std::string b = elrec_preamble(date);
  ASSERT_EQ(b.size(), 1029u);
  EXPECT_EQ(b.substr(0, 5), std::string("\x02\x00\x00\x80\x08", 5));
  EXPECT_EQ(b.substr(5, 10), " Elrec Pro");
  EXPECT_EQ(b.substr(15, 2), std::string(2, '\0'));
  EXPECT_EQ(b.substr(17, 26), " at 07/03/2024 01:05:09 PM");
  EXPECT_EQ(b.substr(43), std::string(986, '\0'));
  // The 12-hour clock: midnight and noon are 12.
  const struct {
    int seconds;
    const char* text;
  } times[] = {{5 * 60 + 7, "12:05:07 AM"},
               {12 * 3600, "12:00:00 PM"},
               {11 * 3600 + 59 * 60 + 59, "11:59:59 AM"},
               {23 * 3600 + 1, "11:00:01 PM"}};
  for (const auto& t : times)
    EXPECT_EQ(util::twelve_hour_time_text(
                  util::date_value(util::day_number(2024, 1, 2), t.seconds / 86400.0)),
              t.text);
}

// ---- The record of a reading ---------------------------------------------------------

class ExchangeElrecRecordTest : public ExchangeTest {
 protected:
  // The record of the reading alone, read back by the layout's reader.
  ElrecLaidRecord record_of(const LineEntry& e, ElrecRecordValues values,
                            const processing::TimeWindowSet& windows) {
    const fs::path file = out / "record.bin";
    {
      OutputFile f(file);
      f.write_bytes(std::string(1029, '\0'));
      write_elrec_record({&f, nullptr}, e, values, windows);
      f.finish();
    }
    const std::vector<ElrecLaidRecord> r = read_laid_records(elrec_file_bytes(file));
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? ElrecLaidRecord{} : r[0];
  }
  static LineEntry laid_entry(const std::string& tx, const std::string& rx) {
    LineEntry e;
    e.TxLine = tx, e.RxLine = rx;
    e.C1 = 1, e.C2 = 2, e.P1 = 3, e.P2 = 4;
    e.C1X = 11, e.C2X = 12, e.P1X = 13, e.P2X = 14;
    e.C1Y = 21, e.C2Y = 22, e.P1Y = 23, e.P2Y = 24;
    e.C1Z = 31, e.C2Z = 32, e.P1Z = 33, e.P2Z = 34;
    e.TxLineNumber = 100, e.Tx2LineNumber = 101, e.RxLineNumber = 200, e.Rx2LineNumber = 201;
    e.SelfPotential = 1.5, e.PrimaryVoltage = -9999, e.TransmitterCurrent = 2.5f,
    e.FormedResistivity = 1.0 / 3;
    e.Mx = -99999, e.SD = 0.125;
    e.window_table = WindowTable(10);
    for (int32_t i = 1; i <= 10; ++i) e.window_table(i, 1) = static_cast<float>(i) / 4;
    return e;
  }
  static processing::TimeWindowSet laid_windows(int32_t n) {
    processing::TimeWindowSet w;
    std::vector<float> centres, widths;
    for (int32_t i = 1; i <= n; ++i) {
      centres.push_back(static_cast<float>(100 * i));
      widths.push_back(static_cast<float>(10 * i));
    }
    processing::set_windows(w, centres, widths);
    w.FirstDelay = 120;
    return w;
  }
};

TEST_F(ExchangeElrecRecordTest, ValuesAndWindowSlots) {
  const ElrecLaidRecord r = record_of(laid_entry("100N", "100N"), {1, false}, laid_windows(10));
  EXPECT_EQ(r.array_code, 0);
  EXPECT_EQ(r.one, 1);
  EXPECT_EQ(r.on_time, 2000);
  EXPECT_EQ(r.first_delay, 120);
  EXPECT_EQ(r.zeros[0], 0);
  EXPECT_EQ(r.zeros[1], 0);
  EXPECT_EQ(r.elevations, (std::array<float, 4>{31, 32, 33, 34}));
  EXPECT_EQ(r.sp, 1.5f);
  // Nulls pass as the numbers they are; doubles as the nearest single.
  EXPECT_EQ(r.vp, -9999);
  EXPECT_EQ(r.mx, -99999);
  EXPECT_EQ(r.current, 2.5f);
  EXPECT_EQ(r.rho, static_cast<float>(1.0 / 3));
  EXPECT_EQ(r.sd, 0.125f);
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(r.widths[k], k < 10 ? static_cast<float>(10 * (k + 1)) : 0.0f) << k;
    EXPECT_EQ(r.values[k], k < 10 ? static_cast<float>(k + 1) / 4 : 0.0f) << k;
  }
  EXPECT_EQ(r.flags, (std::array<int16_t, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.spare, (std::array<float, 4>{0, 0, 0, 0}));
}

// A reading's table of fewer windows than the set, or a set whose widths fall short of its
// count, fills only the slots it has; the rest stay zero, and so does what follows them.
TEST_F(ExchangeElrecRecordTest, ShortTablesAndWidthsLeaveTheirSlotsZero) {
  LineEntry e = laid_entry("100N", "100N");
  e.window_table = WindowTable(4);
  for (int32_t i = 1; i <= 4; ++i) e.window_table(i, 1) = static_cast<float>(i) / 4;
  processing::TimeWindowSet windows = laid_windows(6);
  const ElrecLaidRecord r = record_of(e, {1, false}, windows);
  windows.Widths.resize(3);
  const ElrecLaidRecord short_widths = record_of(e, {1, false}, windows);
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(r.widths[k], k < 6 ? static_cast<float>(10 * (k + 1)) : 0.0f) << k;
    EXPECT_EQ(short_widths.widths[k], k < 3 ? static_cast<float>(10 * (k + 1)) : 0.0f) << k;
    EXPECT_EQ(r.values[k], k < 4 ? static_cast<float>(k + 1) / 4 : 0.0f) << k;
  }
  EXPECT_EQ(r.flags, (std::array<int16_t, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(short_widths.spare, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(ExchangeElrecRecordTest, ElectrodePositionsFollowTheLines) {
  using P = std::array<float, 8>;
  const P x_first{11, 12, 13, 14, 21, 22, 23, 24};
  const P y_first{21, 22, 23, 24, 11, 12, 13, 14};
  const P stations_and_lines{1, 2, 3, 4, 100, 101, 200, 200};
  const struct {
    const char *tx, *rx;
    bool map;
    P positions;
  } cases[] = {{"100N", "100N", false, x_first},
               {"100S", "300S", true, x_first},
               {"100E", "100E", false, y_first},
               {"100W", "200W", true, y_first},
               {"100N", "200E", true, x_first},
               {"100N", "200E", false, stations_and_lines},
               {"100n", "100N", false, stations_and_lines},
               {"", "", false, y_first}};
  for (const auto& c : cases)
    EXPECT_EQ(record_of(laid_entry(c.tx, c.rx), {1, c.map}, laid_windows(3)).positions, c.positions)
        << c.tx << " " << c.rx << " " << c.map;
}

TEST_F(ExchangeElrecRecordTest, ArrayCodesAndTheWindowLimit) {
  const struct {
    int32_t survey_type;
    int16_t code;
  } codes[] = {{1, 0}, {2, 1}, {3, 3}, {5, 2}, {8, 9}, {11, 0}, {10, 0}};
  for (const auto& c : codes) {
    EXPECT_EQ(elrec_array_code(c.survey_type), c.code) << c.survey_type;
    EXPECT_EQ(
        record_of(laid_entry("1N", "1N"), {c.survey_type, false}, laid_windows(20)).array_code,
        c.code);
  }
  EXPECT_EQ(elrec_refusal(1, 20), "");
  EXPECT_EQ(elrec_refusal(1, 21),
            "An Elrec binary file holds at most 20 time windows; the chosen window set has 21");
  // A record that would outgrow its 280 bytes is never written.
  OutputFile f(out / "long.bin");
  EXPECT_THROW(
      write_elrec_record({&f, nullptr}, laid_entry("1N", "1N"), {1, false}, laid_windows(21)),
      OutputError);
  f.finish();
  EXPECT_EQ(fs::file_size(out / "long.bin"), 0u);
}

// ---- Whole exports -------------------------------------------------------------------

class ExchangeElrecFilesTest : public import::testing::ElrecBinaryTestOn<ExchangeTest> {
 protected:
  void SetUp() override {
    ElrecBinaryTestOn<ExchangeTest>::SetUp();
    table = exchange_writer_table();
    for (ExchangeFormat& f : table.formats) {
      if (f.code != Code::ElrecBinary) continue;
      // Keeps the entries each line writes, in their order.
      f.write_line = [this, real = f.write_line](ExchangeLine& line) {
        std::vector<LineEntry>& kept = written_lines[line.Rxch];
        for (const LineEntry& e : entries_in_order(line.data())) kept.push_back(e);
        real(line);
      };
    }
    test_options().format_code = code_number(Code::ElrecBinary);
    test_options().use_elevations = 0;
  }
  OutputStatus export_elrec(const std::optional<std::pair<std::string, std::string>>& pair) {
    return run_exchange_export(request_for(pair), table);
  }
  static void expect_record_of(const ElrecLaidRecord& r, const LineEntry& e) {
    EXPECT_EQ(r.positions[0], static_cast<float>(e.C1X));
    EXPECT_EQ(r.positions[3], static_cast<float>(e.P2X));
    EXPECT_EQ(r.positions[4], static_cast<float>(e.C1Y));
    EXPECT_EQ(r.vp, static_cast<float>(e.PrimaryVoltage));
    EXPECT_EQ(r.current, e.TransmitterCurrent);
    EXPECT_EQ(r.rho, static_cast<float>(e.FormedResistivity));
    EXPECT_EQ(r.mx, static_cast<float>(e.Mx));
    for (int32_t i = 1; i <= 3; ++i)
      EXPECT_EQ(r.values[static_cast<std::size_t>(i - 1)], e.window_table(i, 1));
    EXPECT_EQ(r.widths[0], 10);
    EXPECT_EQ(r.widths[3], 0);
  }

  ExchangeWriterTable table;
  std::map<std::string, std::vector<LineEntry>> written_lines;
};

TEST_F(ExchangeElrecFilesTest, EveryFileOfAnExportBeginsWithTheSamePreamble) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100);
  reading("200N", "200N", 0);
  test_options().separate_lines = 1;
  const std::string all = (out / (database_base() + "_all.bin")).string();
  prompt_->queue_input(all);
  ASSERT_EQ(export_elrec(std::nullopt), OutputStatus::Written);
  EXPECT_EQ(written(), sorted({database_base() + "_all.bin", "Line_100N.bin", "Line_200N.bin"}));
  const std::string all_bytes = elrec_file_bytes(all);
  const std::string line_100 = elrec_file_bytes(out / "Line_100N.bin");
  const std::string line_200 = elrec_file_bytes(out / "Line_200N.bin");
  EXPECT_EQ(all_bytes.size(), 1029u + 3u * 280u);
  EXPECT_EQ(line_100.size(), 1029u + 2u * 280u);
  EXPECT_EQ(line_200.size(), 1029u + 280u);
  EXPECT_EQ(all_bytes.substr(0, 1029), line_100.substr(0, 1029));
  EXPECT_EQ(all_bytes.substr(0, 1029), line_200.substr(0, 1029));
  EXPECT_EQ(all_bytes.substr(17, 4), " at ");
  EXPECT_EQ(all_bytes.substr(21, 10), util::numeric_date_text(kExportDay));

  const std::vector<ElrecLaidRecord> records = read_laid_records(all_bytes);
  const std::vector<LineEntry>& first = written_lines.at("100N");
  const std::vector<LineEntry>& second = written_lines.at("200N");
  ASSERT_EQ(records.size(), 3u);
  expect_record_of(records[0], first[0]);
  expect_record_of(records[1], first[1]);
  expect_record_of(records[2], second[0]);
  const std::vector<ElrecLaidRecord> own = read_laid_records(line_100);
  ASSERT_EQ(own.size(), 2u);
  expect_record_of(own[1], first[1]);
  EXPECT_EQ(records[0].positions[0], 0);
  EXPECT_EQ(records[1].positions[0], 100);
  EXPECT_EQ(records[2].positions[4], 200);
}

// Every record of a gradient survey reaches the all-lines file, not only the first line's.
TEST_F(ExchangeElrecFilesTest, AGradientAllLinesFileHoldsEveryLine) {
  test_choices().condition.current_survey_type = 3;
  reading("100N", "100N", 0, {{"SurveyType", Value(3)}});
  reading("200N", "200N", 0, {{"SurveyType", Value(3)}});
  reading("200N", "200N", 100, {{"SurveyType", Value(3)}});
  const std::string all = (out / (database_base() + "_all.bin")).string();
  prompt_->queue_input(all);
  ASSERT_EQ(export_elrec(std::nullopt), OutputStatus::Written);
  const std::vector<ElrecLaidRecord> records = read_laid_records(elrec_file_bytes(all));
  ASSERT_EQ(records.size(), 3u);
  for (const ElrecLaidRecord& r : records) EXPECT_EQ(r.array_code, 3);
  expect_record_of(records[2], written_lines.at("200N").at(1));
}

TEST_F(ExchangeElrecFilesTest, MoreThanTwentyWindowsAreRefusedBeforeAnyFile) {
  reading("100N", "100N", 0);
  processing::TimeWindowSet& set = processing::current_window_set();
  std::vector<float> centres, widths;
  for (int i = 1; i <= 25; ++i) {
    centres.push_back(static_cast<float>(10 * i));
    widths.push_back(10);
  }
  processing::set_windows(set, centres, widths);
  OutputRequest r = request_for(std::make_pair("100N", "100N"));
  EXPECT_EQ(dispatch_output(Code::ElrecBinary, r), OutputStatus::Failed);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "An error occurred while outputting the data: An Elrec binary file holds at "
                "most 20 time windows; the chosen window set has 25"});
  EXPECT_TRUE(fs::is_empty(out));
}

// A reading whose IP alone is rejected keeps its resistivity; its chargeability and its
// windows hold the missing markers, never windows of zero that read as a measured decay.
TEST_F(ExchangeElrecFilesTest, AReadingWhoseIpAloneIsRejectedKeepsItsResistivity) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"UseIP", Value(false)}});
  prompt_->queue_input("Line_100N.bin");
  ASSERT_EQ(export_elrec(std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<ElrecLaidRecord> records =
      read_laid_records(elrec_file_bytes(out / "Line_100N.bin"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].rho, records[0].rho);
  EXPECT_EQ(records[1].vp, 100);
  EXPECT_GT(records[0].mx, -9999);
  EXPECT_EQ(records[1].mx, -99999);
  for (std::size_t w = 0; w < 3; ++w) {
    EXPECT_GT(records[0].values[w], -9999) << w;
    EXPECT_EQ(records[1].values[w], -9999) << w;
  }
  EXPECT_EQ(records[1].values[3], 0);
}

// Written with the readings' own windows, each line takes the window set most of its
// readings hold, whatever set the line before it took; the window's set comes back after
// the run.
TEST_F(ExchangeElrecFilesTest, EachLineTakesTheWindowSetMostOfItsReadingsHold) {
  const int32_t four = output::testing::add_stored_window_set(db(), "four", 5, 20, 60,
                                                              {10, 30, 50, 70}, {20, 20, 20, 20});
  const int32_t two =
      output::testing::add_stored_window_set(db(), "two", 7, 30, 60, {22, 52}, {30, 30});
  const ExchangeColumns in_four{
      {"TimeWindows", Value(four)}, {"MxStart", Value(20.0)}, {"MxEnd", Value(60.0)}};
  const ExchangeColumns in_two{
      {"TimeWindows", Value(two)}, {"MxStart", Value(30.0)}, {"MxEnd", Value(60.0)}};
  reading("100N", "100N", 0, in_four);
  reading("100N", "100N", 100, in_four);
  reading("200N", "200N", 0, in_four);
  reading("300N", "300N", 0, in_two);
  reading("300N", "300N", 100, in_four);
  reading("300N", "300N", 200, in_two);
  reading("400N", "400N", 0);
  window.readings_windows = {true, -1, "", ""};
  test_options().separate_lines = 1;
  prompt_->queue_input((out / (database_base() + "_all.bin")).string());
  ASSERT_EQ(export_elrec(std::nullopt), OutputStatus::Written);
  const struct {
    const char* line;
    std::size_t records;
    std::vector<float> widths;
    float first_delay;
  } lines[] = {{"100N", 2, {20, 20, 20, 20}, 5},
               {"200N", 1, {20, 20, 20, 20}, 5},
               {"300N", 3, {30, 30}, 7},
               {"400N", 1, {10, 10, 10}, 10}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    const std::vector<ElrecLaidRecord> records =
        read_laid_records(elrec_file_bytes(out / (std::string("Line_") + l.line + ".bin")));
    ASSERT_EQ(records.size(), l.records);
    for (const ElrecLaidRecord& r : records) {
      EXPECT_EQ(r.first_delay, l.first_delay);
      for (std::size_t k = 0; k < r.widths.size(); ++k)
        EXPECT_EQ(r.widths[k], k < l.widths.size() ? l.widths[k] : 0) << k;
    }
    for (const LineEntry& e : written_lines.at(l.line))
      EXPECT_EQ(e.window_table.rows(), static_cast<int32_t>(l.widths.size()));
  }
  EXPECT_EQ(processing::current_window_set().NumWindows, 3);
  EXPECT_EQ(processing::current_window_set().Name, "");
}

// The program's own ELREC reader takes the written file for one of the instrument's.
TEST_F(ExchangeElrecFilesTest, TheElrecReaderReadsTheFileBack) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"SelfPotential", Value(-2.5)}});
  prompt_->queue_input("Line_100N.bin");
  ASSERT_EQ(export_elrec(std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::string path = (out / "Line_100N.bin").string();
  ASSERT_EQ(import::check_elrec_format(path), 220);
  std::ifstream file(path, std::ios::binary);
  handed().clear();
  const import::ReaderCall call = read_stream(220, file);
  EXPECT_EQ(call.status, 0) << pane();
  const std::vector<LineEntry>& entries = written_lines.at("100N");
  ASSERT_EQ(handed().size(), entries.size()) << pane();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const db::ReadingWithTexts& r = handed()[k].reading;
    const LineEntry& e = entries[k];
    EXPECT_EQ(r.SelfPotential, static_cast<float>(e.SelfPotential));
    EXPECT_EQ(r.PrimaryVoltage, static_cast<float>(e.PrimaryVoltage));
    EXPECT_EQ(r.TransmitterCurrent, e.TransmitterCurrent);
    EXPECT_EQ(r.ApparentResistivity, static_cast<float>(e.FormedResistivity));
    EXPECT_EQ(r.Mx, static_cast<float>(e.Mx));
    ASSERT_EQ(r.NumSamples, 3);
    for (int32_t w = 1; w <= 3; ++w) {
      EXPECT_EQ(r.ReadingData.at(2, w), 10) << w;
      EXPECT_EQ(r.ReadingData.at(4, w), e.window_table(w, 1)) << w;
    }
    // The X values of a north line are its stations, its Y values its number.
    const std::array<double, 4> stations{e.C1X, e.C2X, e.P1X, e.P2X};
    EXPECT_EQ(handed()[k].stations, stations);
    EXPECT_EQ(handed()[k].rx_line, "100");
  }
}

// The walk reads only the columns an ELREC record holds, and the run asks nothing its
// columns would: the files are those of a run that reads every column and asks, with or
// without averaging, in local or map coordinates, with repeats whose models, errors and
// other decay measures differ. A column the record does not hold may be Null.
TEST_F(ExchangeElrecFilesTest, TheRecordsAreThoseOfAWalkReadingEveryColumn) {
  reading("100N", "100N", 0, {{"MapC1X", Value(5000.0)}, {"ApparentResistivityError", Value(2.0)}});
  reading("100N", "100N", 0,
          {{"PrimaryVoltage", Value(80.0)}, {"Tau", Value(0.3)}, {"MxError", Value(0.5)}});
  reading("100N", "100N", 100,
          ExchangeColumns{{"ContactResistance", Value(1.5)},
                          {"ApparentResistivityModel", Value(90.0)},
                          {"MxModel", Value(12.0)},
                          {"TelluricAmplitude", Value(0.25)}});
  ExchangeWriterTable every_column = table;
  for (ExchangeFormat& f : every_column.formats)
    if (f.code == Code::ElrecBinary) {
      f.entry_fields = LineEntryFields{};
      f.lists_columns = true;
    }
  auto bytes_of = [&](const ExchangeWriterTable& t) {
    fs::remove_all(out);
    fs::create_directories(out);
    prompt_->clear();
    prompt_->queue_input("Line_100N.bin");
    EXPECT_EQ(run_exchange_export(request_for(std::make_pair("100N", "100N")), t),
              OutputStatus::Written)
        << ::testing::PrintToString(prompt_->texts());
    return elrec_file_bytes(out / "Line_100N.bin");
  };
  for (const int16_t average : {0, 1})
    for (const int16_t map : {0, 1}) {
      SCOPED_TRACE("average " + std::to_string(average) + " map " + std::to_string(map));
      test_options().output_average = average;
      test_options().coordinate_mode = map;
      const std::string read_all = bytes_of(every_column);
      ASSERT_EQ(read_laid_records(read_all).size(), average ? 2u : 3u);
      EXPECT_EQ(bytes_of(table), read_all);
    }
  test_options().output_average = 0;
  test_options().coordinate_mode = 0;
  const std::string before = bytes_of(table);
  db().Execute(
      "UPDATE [Readings Data Table] SET ReadingDateTime = Null, PseudoDepth = Null, NLevel = "
      "Null, RepeatCount = Null, TxDipole = Null, TelluricAmplitude = Null");
  EXPECT_EQ(bytes_of(table), before);
}

}  // namespace
}  // namespace orvex::output
