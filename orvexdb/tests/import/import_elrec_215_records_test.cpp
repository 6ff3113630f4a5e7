// ELREC binary files of type 215: the public sample checked against its CSV export, a
// skipped reading marked in a copy of it, and records built in memory for the record
// versions, texts of changing length, windows, nulls and a file that ends early.
#include "../support/elrec_binary_test_support.h"

#include "import/import_options.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "processing/processing_state.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvex::import::testing {
namespace {

constexpr std::size_t kSampleHeader = 42;
constexpr std::size_t kSampleRecord = 4223;

struct Record215 {
  int32_t version = 9;
  double date = 44775.5;
  int32_t repeat = 6;
  double sp = 1, vp = 2, current = 3, mx = 4;
  std::array<double, 20> decay{};
  double k = 5, rho = 6, rho_error = 7, sd = 8, contact = 9;
  std::string text1 = "22080202", text2;
  int32_t on_time = 500, delay = 60;
  std::array<int32_t, 20> widths{40, 40, 40};
  int32_t channel = 1;
  std::array<std::array<double, 3>, 4> electrodes{{{0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
  uint8_t skip_mark = 0;
  std::size_t extra = 20;  // bytes the newer records carry at their end

  void write(FileBytes& out) const {
    out.put(version).put(date).zeros(12).put(repeat).put(sp).put(vp).put(current).put(mx);
    for (double d : decay) out.put(d);
    out.put(k).put(rho).put(rho_error).put(sd).put(contact).zeros(20 + 3200);
    out.put(static_cast<int32_t>(text1.size()));
    out.data += text1;
    out.zeros(4 + (version >= 3 ? 8 : 4) + 2 + 24).put(on_time).zeros(4).put(delay);
    for (int32_t w : widths) out.put(w);
    out.zeros(23).put(static_cast<int32_t>(text2.size()));
    out.data += text2;
    out.zeros(4).put(channel).zeros(32).put(2.5).zeros(11).put(1.0).zeros(8);
    const std::size_t tail = version >= 5 ? 27 : 26;
    for (const auto& e : electrodes) out.put(e[0]).put(e[1]).put(e[2]).zeros(tail);
    out.zeros(24 + tail + 16 + 10).put(skip_mark).zeros(16).put(int16_t{3}).zeros(extra);
  }
};

std::string file_215(const std::vector<Record215>& records, int32_t count = -1) {
  FileBytes out;
  out.put(int32_t{6}).zeros(1 + 1 + 6).put(int32_t{0}).put(int32_t{0});
  out.put(int32_t{0}).put(int32_t{0});
  out.put(count < 0 ? static_cast<int32_t>(records.size()) : count);
  for (const Record215& r : records) r.write(out);
  return out.data;
}

std::string sample_bytes() {
  std::ifstream in(kestrine::testing::testdata("resipy-examples/syscal-bin.binx"),
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

class Elrec215Test : public ElrecBinaryTest {
 protected:
  ReaderCall read_bytes(const std::string& bytes) {
    // The format detection starts every type-215 file with no record size known.
    dump_reader_state().elrec.elrec_record_size = 0;
    dump_reader_state().elrec.elrec_first_record_bytes = 0;
    std::istringstream file(bytes);
    return read_stream(215, file);
  }
};

TEST_F(Elrec215Test, SampleReadingsMatchTheirCsvExport) {
  const std::string path = kestrine::testing::testdata("resipy-examples/syscal-bin.binx").string();
  ASSERT_EQ(check_elrec_format(path), 215);
  std::ifstream file(path, std::ios::binary);
  const ReaderCall call = read_stream(215, file);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 68);
  ASSERT_EQ(handed().size(), 68u);
  EXPECT_EQ(dump_reader_state().elrec.elrec_record_size, 4223);

  const db::ReadingWithTexts& first = handed()[0].reading;
  EXPECT_NEAR(first.SelfPotential, 4.745, 0.0005);
  EXPECT_NEAR(first.PrimaryVoltage, 122.95, 0.0005);
  EXPECT_NEAR(first.TransmitterCurrent, 41.906, 0.0005);
  EXPECT_NEAR(first.ApparentResistivity, 18.435, 0.0005);
  EXPECT_NEAR(first.ApparentResistivityError, 5.676, 0.0005);
  EXPECT_NEAR(first.GeometricFactor, 6.2832, 0.00005);
  // The deviation is the SD, as the .bin form of the same survey gives it.
  EXPECT_NEAR(first.SD, 5.676, 0.0005);
  EXPECT_EQ(first.RepeatCount, 6);
  EXPECT_EQ(first.OnTime, 500);
  EXPECT_EQ(first.ReadingChannel, 1);
  EXPECT_EQ(first.UseReading, -1);
  EXPECT_NEAR(first.ReadingDateTime, 44775.43006944, 1e-6);
  // The survey measured resistivity alone: every window and Mx are 0, so the readings
  // carry no decay (and the import makes no window set for them).
  EXPECT_EQ(first.NumSamples, 0);
  EXPECT_EQ(first.ReadingData.windows(), 0);
  EXPECT_EQ(handed()[0].x, (std::array<double, 4>{0, 3, 1, 2}));

  std::ifstream csv(kestrine::testing::testdata("resipy-examples/syscal-bin.csv"));
  std::string line;
  std::getline(csv, line);
  std::size_t i = 0;
  while (std::getline(csv, line)) {
    if (line.empty() || line == "\r") continue;
    const std::vector<std::string> f = split(line);
    ASSERT_GT(f.size(), 29u);
    ASSERT_LT(i, handed().size());
    const HandedReading& h = handed()[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(h.x[k], export_number(f[2 + k]), 0.005);
    EXPECT_NEAR(h.reading.ApparentResistivity, export_number(f[6]), 0.005);
    EXPECT_NEAR(h.reading.ApparentResistivityError, export_number(f[7]), 0.005);
    EXPECT_NEAR(h.reading.SD, export_number(f[7]), 0.005);
    EXPECT_NEAR(h.reading.SelfPotential, export_number(f[8]), 0.005);
    EXPECT_NEAR(h.reading.PrimaryVoltage, export_number(f[9]), 0.0005);
    EXPECT_NEAR(h.reading.TransmitterCurrent, export_number(f[10]), 0.0005);
    EXPECT_EQ(h.reading.OnTime, export_number<float>(f[11]));
    EXPECT_EQ(h.reading.RepeatCount, std::stoi(f[29]));
    ++i;
  }
  EXPECT_EQ(i, 68u);
}

TEST_F(Elrec215Test, TheSkipMarkFollowsTheFifthElectrodeEntry) {
  // No public sample holds a skipped reading: the mark is set in a copy of the sample.
  std::string bytes = sample_bytes();
  ASSERT_EQ(bytes.size(), kSampleHeader + 68 * kSampleRecord);
  const std::size_t texts = 8;  // the first text of every sample record
  bytes[kSampleHeader + 1 * kSampleRecord + 3997 + texts] = 1;
  // Where the record table of the reader's first design put it: inside the entry.
  bytes[kSampleHeader + 2 * kSampleRecord + 3981 + texts] = 1;
  ASSERT_EQ(read_bytes(bytes).reading_counter, 68);
  EXPECT_EQ(handed().at(0).reading.UseReading, -1);
  EXPECT_EQ(handed().at(1).reading.UseReading, 0);
  EXPECT_EQ(handed().at(2).reading.UseReading, -1);
}

TEST_F(Elrec215Test, RecordsFollowTheirVersionAndTexts) {
  const struct {
    const char* what;
    int32_t version;
    std::vector<std::string> texts;
  } cases[] = {
      {"version 9", 9, {"22080202", "22080202", "22080202"}},
      {"version 2, four bytes shorter", 2, {"a", "a", "a"}},
      {"version 4, 50-byte entries", 4, {"a", "a", "a"}},
      {"a text 10 bytes longer", 9, {"22080202", "22080202 and more", "22080202"}},
      {"texts from nothing", 9, {"", "0123456789", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handed().clear();
    std::vector<Record215> records(3);
    for (std::size_t i = 0; i < 3; ++i) {
      records[i].version = c.version;
      records[i].text1 = c.texts[i];
      records[i].rho = 10.0 + static_cast<double>(i);
      records[i].electrodes[0][0] = static_cast<double>(i);
    }
    records[1].text2 = "x";
    const ReaderCall call = read_bytes(file_215(records));
    EXPECT_EQ(call.status, 0);
    ASSERT_EQ(handed().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(handed()[i].reading.ApparentResistivity, 10.0 + static_cast<double>(i));
      EXPECT_EQ(handed()[i].x[0], static_cast<double>(i));
    }
  }
}

// The SD is the record's SD field where the instrument filled it, else the deviation
// the instrument keeps in the error field; a current of 9999 mA is the instrument's mark
// of one it did not measure, for that reading alone.
TEST_F(Elrec215Test, TheSdIsTheDeviationAndAnUnmeasuredCurrentIsMarked) {
  Record215 filled, empty;
  empty.sd = 0;
  empty.current = 9999;
  const ReaderCall call = read_bytes(file_215({filled, empty, filled}));
  EXPECT_EQ(call.status, 0);
  ASSERT_EQ(handed().size(), 3u);
  EXPECT_EQ(handed()[0].reading.SD, 8);
  EXPECT_EQ(handed()[1].reading.SD, 7);
  EXPECT_EQ(handed()[1].reading.ApparentResistivityError, 7);
  EXPECT_FALSE(handed()[0].reasons.has(ImportReason::CurrentMark9999));
  EXPECT_TRUE(handed()[1].reasons.has(ImportReason::CurrentMark9999));
  EXPECT_FALSE(handed()[2].reasons.has(ImportReason::CurrentMark9999));
}

TEST_F(Elrec215Test, AFileEndingBeforeItsCountSaysWhatIsLost) {
  std::string bytes = file_215({Record215{}, Record215{}}, 5);
  bytes += std::string(100, '\x09');  // neither a record nor the end of the search
  const ReaderCall call = read_bytes(bytes);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_NE(pane().find("record 3 incomplete\r\n"), std::string::npos) << pane();
  EXPECT_EQ(call.incomplete_record, 3);
  EXPECT_EQ(call.announced_records, 5);
  EXPECT_EQ(call.lost_records, 3);
}

// Copies of the public sample damaged as the field and the fault-injection runs found
// them: every record that cannot be read is named, the rest are read, and the call tells
// the import summary how many of the header's records were lost.
TEST_F(Elrec215Test, DamagedCopiesOfTheSampleNameTheirLostRecords) {
  const std::string sample = sample_bytes();
  ASSERT_EQ(sample.size(), kSampleHeader + 68 * kSampleRecord);
  const auto record_at = [](std::size_t n) { return kSampleHeader + (n - 1) * kSampleRecord; };
  const auto with_count = [&](int32_t count) {
    std::string b = sample;
    std::memcpy(&b[kSampleHeader - 4], &count, 4);
    return b;
  };
  const auto with_version = [&](std::size_t record, int32_t version) {
    std::string b = sample;
    std::memcpy(&b[record_at(record)], &version, 4);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
    int32_t readings;
    int32_t damaged;  // the record that is not handed on, 0 none
    const char* notice;
    int32_t incomplete, lost;
  } cases[] = {
      {"count set to 1", with_count(1), 68, 0, "The file header gives 1 records; the file holds 68",
       0, 0},
      {"count set to 34", with_count(34), 68, 0,
       "The file header gives 34 records; the file holds 68", 0, 0},
      {"cut at a record boundary", sample.substr(0, record_at(68)), 67, 0,
       "records 68 to 68 missing: the file ends after record 67", 0, 1},
      {"cut 5 bytes into the last record", sample.substr(0, record_at(68) + 5), 67, 0,
       "record 68 incomplete", 68, 1},
      {"cut 11 bytes into the last record", sample.substr(0, record_at(68) + 11), 67, 0,
       "record 68 incomplete", 68, 1},
      {"cut inside record 50", sample.substr(0, record_at(50) + 2000), 49, 0,
       "record 50 incomplete", 50, 19},
      {"first version word damaged", with_version(1, 0x7f09), 67, 1, "record 1 damaged", 0, 1},
      {"version word of record 30 damaged", with_version(30, 8), 67, 30, "record 30 damaged", 0, 1},
  };
  ASSERT_EQ(read_bytes(sample).reading_counter, 68);
  std::vector<double> rho;
  for (const HandedReading& h : handed()) rho.push_back(h.reading.ApparentResistivity);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handed().clear();
    const ReaderCall call = read_bytes(c.bytes);
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.reading_counter, c.readings);
    std::vector<double> expected;
    for (std::size_t i = 0; i < rho.size(); ++i)
      if (static_cast<int32_t>(i) + 1 != c.damaged) expected.push_back(rho[i]);
    expected.resize(static_cast<std::size_t>(c.readings));
    std::vector<double> got;
    for (const HandedReading& h : handed()) got.push_back(h.reading.ApparentResistivity);
    EXPECT_EQ(got, expected);
    EXPECT_NE(pane().find(std::string(c.notice) + "\r\n"), std::string::npos) << pane();
    EXPECT_EQ(call.incomplete_record, c.incomplete);
    EXPECT_EQ(call.lost_records, c.lost);
  }
}

TEST_F(Elrec215Test, WindowsOfTheRecord) {
  Record215 twelve;
  for (int32_t w = 0; w < 12; ++w) twelve.widths[static_cast<std::size_t>(w)] = 10;
  for (int32_t w = 0; w < 20; ++w) twelve.decay[static_cast<std::size_t>(w)] = w + 1;
  Record215 none;
  none.widths = {};
  read_bytes(file_215({twelve, none}));
  ASSERT_EQ(handed().size(), 2u);
  const db::ReadingWithTexts& a = handed()[0].reading;
  EXPECT_EQ(a.NumSamples, 12);
  EXPECT_EQ(a.ReadingData.at(1, 12), 60 + 115);
  EXPECT_EQ(a.ReadingData.at(4, 20), 20);  // values beyond the windows are kept
  const db::ReadingWithTexts& b = handed()[1].reading;
  EXPECT_EQ(b.NumSamples, 1);
  EXPECT_EQ(b.ReadingData.at(2, 1), 2000);
  EXPECT_EQ(b.ReadingData.at(1, 1), 60);

  // A chosen set replaces a single window.
  handed().clear();
  ImportOptions& o = import_options();
  o.import_window_set_index = 1;
  o.import_window_count = 2;
  o.import_first_delay = 50;
  o.import_window_widths = {10, 30};
  read_bytes(file_215({none}));
  EXPECT_EQ(handed().at(0).reading.ReadingData.at(1, 2), 75);
  EXPECT_EQ(processing::current_window_set().NumWindows, 2);
}

TEST_F(Elrec215Test, NullPositionsTakeTheirPartners) {
  Record215 r;
  r.electrodes = {{{99999, 7, 0}, {250, 99999.99, 0}, {9999999, 1, 0}, {9999999, 2, 0}}};
  read_bytes(file_215({r}));
  const HandedReading& h = handed().at(0);
  EXPECT_EQ(h.x[0], 250);
  EXPECT_EQ(h.x[1], 250);
  EXPECT_EQ(h.y[1], 7);
  EXPECT_EQ(h.x[2], -99999);
  EXPECT_EQ(h.x[3], -99999);
}

// The three record kinds that carry positions agree on the instrument's nulls: a
// signature record's and a Prosys record's C1 station, a type-215 record's C1 position
// (its partner null too, so that it is not filled in).
TEST_F(Elrec215Test, EveryRecordKindTakesTheSameNulls) {
  const struct {
    float value;
    bool null;
  } cases[] = {{99999.99f, true}, {99999.984375f, true}, {100000.05f, false}, {100099.05f, true},
               {99999.05f, true}, {99998.5f, false},     {9999999, true},     {9999998, false},
               {NAN, true},       {250, false}};
  reset_elrec_coordinate_choices();
  dump_reader_state().elrec.elrec_file_version = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const double expected = c.null ? -99999 : c.value;
    EXPECT_EQ(without_instrument_null(c.value), expected);
    ProsysRecord prosys;
    prosys.coordinates = {c.value, 10, 20, 30};
    Record215 r215;
    r215.electrodes = {{{c.value, 0, 0}, {c.value, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    const struct {
      int32_t code;
      std::string bytes;
      bool station;  // else the X position
    } kinds[] = {{208, signature_file(208, {prosys}), true},
                 {220, prosys_file({prosys}), true},
                 {215, file_215({r215}), false}};
    for (const auto& k : kinds) {
      SCOPED_TRACE(k.code);
      handed().clear();
      dump_reader_state().elrec.elrec_record_size = 0;
      dump_reader_state().elrec.elrec_first_record_bytes = 0;
      std::istringstream file(k.bytes);
      read_stream(k.code, file);
      ASSERT_EQ(handed().size(), 1u) << pane();
      EXPECT_EQ(k.station ? handed()[0].stations[0] : handed()[0].x[0], expected);
    }
  }
}

TEST_F(Elrec215Test, DasDecodingRejectsReadingsWithoutPositions) {
  import_options().import_das_decode = -1;
  Record215 r;
  r.electrodes = {};
  const ReaderCall call = read_bytes(file_215({r}));
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(call.reasons.count(ImportReason::NoElectrodePositions), 1);
  EXPECT_TRUE(handed().empty());
}

TEST_F(Elrec215Test, TextLengthsBeyondTheFileAreAFault) {
  std::string bytes = file_215({Record215{}, Record215{}});
  const std::size_t text1 = 32 + 3480;
  bytes.replace(text1, 4, std::string("\xff\xff\xff\x7f", 4));
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  const ReaderCall call = read_bytes(bytes);
  EXPECT_EQ(call.status, -2);
  EXPECT_NE(prompt_->texts().back().find("has the length 2147483647"), std::string::npos)
      << prompt_->texts().back();
}

}  // namespace
}  // namespace orvex::import::testing
