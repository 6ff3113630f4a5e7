// Reading ELREC text data, block listings and single-line records through the driver:
// the readings decoded, the listing and notices in the text pane, and the failures.
// The geometry set-up is replaced by a double that copies the stations and lines the
// readers give into the reading, so the listing shows what the reader decided.
#include "reading_store_test_support.h"
#include "../support/machine_locale.h"
#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/driver/import_summary.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

// The geometry double: the stations and lines the reader gave, as the reading's.
void copy_stations(int32_t& status) {
  const ImportState& s = import_state();
  db::ReadingWithTexts& r = db::current_reading();
  r.C1 = r.C1X = s.import_tx_dipole.ElectrodeA.Station;
  r.C2 = r.C2X = s.import_tx_dipole.ElectrodeB.Station;
  r.P1 = r.P1X = s.import_rx_dipole.ElectrodeA.Station;
  r.P2 = r.P2X = s.import_rx_dipole.ElectrodeB.Station;
  r.TxLine = s.import_tx_dipole.Line;
  r.RxLine = s.import_rx_dipole.Line;
  status = 0;
}

class ElrecTextReaderTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    import_state().window_range_first = 1;
    import_state().window_range_last = 10;
    import_options().import_line_direction_given = -1;
    import_options().import_line_direction = 1;
  }
  // Reads the text as a file of the format code; the call as the reader left it.
  ReaderCall read(int32_t code, const std::string& text, int32_t action = kScan) {
    import_state().import_file_type = code;
    import_window_state().text_pane.clear();
    std::istringstream file(text);
    ReaderCall call;
    call.action = action;
    call.file = &file;
    call.reading_geometry = geometry_;
    read_elrec_file(call);
    return call;
  }

  const std::string& pane() const { return import_window_state().text_pane; }
  std::vector<double> stations() const {
    const db::ReadingWithTexts& r = db::current_reading();
    return {r.C1, r.C2, r.P1, r.P2};
  }

  // The set-up the reads hand the reader.
  std::function<void(int32_t&)> geometry_ = copy_stations;
};

// A text data record; the named lines may be replaced.
struct TextRecord {
  std::string array = "Dipole - Dipole";
  std::string result = "Rho=123.4 units M=12.3 SD=1.2%";
  std::string timing = "Nc=3 Tp=2 Mi=1000 Tm=240";
  std::string position = "100 300";
  std::string spacing = "50 100N";
  std::string text() const {
    return "IRIS ELREC text data\r\n# 12 12/05/2003 10:22:33\r\nDIPOLE 3 x TX7\r\n" + array +
           "\r\nVp=120.5 SP=2.5 I=500 Rc=1.2\r\n" + result +
           "\r\n10 11 12 13 14\r\n\r\n15 16 17 18 19\r\n" + timing +
           "\r\n160 160 160 160 160\r\n160 160 160 160 160\r\nunused\r\n" + position + "\r\n" +
           spacing + "\r\n";
  }
};

TEST_F(ElrecTextReaderTest, TextDataRecord) {
  import_options().import_coord_convention = 3;
  const ReaderCall call = read(204, TextRecord{}.text());
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(import_window_state().count_box, "1");
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(dump_reader_state().import_block_number, 12);
  EXPECT_EQ(r.ReadingChannel, 3);
  EXPECT_EQ(dump_reader_state().elrec.elrec_transmitter_id, "TX7");
  EXPECT_EQ(r.ArrayTypeName, "Dipole-Dipole");
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 123.4);
  EXPECT_DOUBLE_EQ(r.TotalChargeability, 12.3);
  EXPECT_DOUBLE_EQ(r.SD, 1.2);
  EXPECT_EQ(r.RepeatCount, 3);
  EXPECT_FLOAT_EQ(r.OnTime, 2);
  const processing::TimeWindowSet& set = processing::current_window_set();
  EXPECT_EQ(set.Name, "ELREC 2 second uniform 160");
  EXPECT_FLOAT_EQ(set.FirstDelay, 240);
  EXPECT_FLOAT_EQ(r.ReadingData.at(1, 1), 320);
  EXPECT_FLOAT_EQ(r.ReadingData.at(1, 2), 480);
  EXPECT_FLOAT_EQ(r.ReadingData.at(2, 10), 160);
  EXPECT_FLOAT_EQ(r.ReadingData.at(4, 6), 15);
  EXPECT_FLOAT_EQ(r.ReadingData.at(6, 10), 19);
  EXPECT_FLOAT_EQ(r.MxStart, 450);
  EXPECT_FLOAT_EQ(r.MxEnd, 1450);
  EXPECT_EQ(stations(), (std::vector<double>{50, 100, 300, 350}));
  // Heading first, then the reading's line.
  ASSERT_EQ(kListingHeading.size(), 131u);
  EXPECT_TRUE(pane().starts_with(kListingHeading));
  EXPECT_EQ(pane().substr(kListingHeading.size()), listing_line(r));
}

struct TextCase {
  const char* name;
  TextRecord record;
  int32_t reading_counter;
  std::vector<double> stations;  // empty: not checked
};

TEST_F(ElrecTextReaderTest, TextDataVariants) {
  TextRecord gradient;
  gradient.array = "Gradient array";
  gradient.position = "200 100";
  gradient.spacing = "-50 500";
  TextRecord kept_on_time;
  kept_on_time.timing = "3 2.05 1000 240";
  TextRecord rejected_on_time;
  rejected_on_time.timing = "3 2.2 1000 240";
  TextRecord no_rho;
  no_rho.result = "Rho=abc M=1 SD=2";
  const TextCase cases[] = {
      {"gradient_negative_spacing", gradient, 1, {-500, 500, 150, 200}},
      {"on_time_kept", kept_on_time, 1, {}},
      {"resistivity_not_a_number", no_rho, 1, {}},
      {"on_time_rejected_is_counted", rejected_on_time, 1, {}},
  };
  import_options().import_on_time_given = -1;
  import_options().import_on_time = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReaderCall call = read(204, c.record.text());
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.reading_counter, c.reading_counter);
    if (!c.stations.empty()) {
      EXPECT_EQ(stations(), c.stations);
    }
  }
  // The rejected reading is neither listed nor stored.
  EXPECT_EQ(pane(), kListingHeading);
  EXPECT_EQ(dump_reader_state().left_out, ImportReason::OtherOnTime);
  read(204, no_rho.text());
  EXPECT_DOUBLE_EQ(db::current_reading().ApparentResistivity, -99999);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(ElrecTextReaderTest, TextDataEndingsAndFailures) {
  // A "no data" header is passed over.
  std::string text = TextRecord{}.text();
  text.insert(text.find("# 12"), "# 11 no data\r\n");
  EXPECT_EQ(read(204, text).reading_counter, 1);
  EXPECT_EQ(dump_reader_state().import_block_number, 12);

  // A record cut short inside the channel data is not a reading.
  text = TextRecord{}.text();
  text.resize(text.find("15 16"));
  ReaderCall call = read(204, text);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 0);
  EXPECT_NE(pane().find("record 12 incomplete\r\n"), std::string::npos);

  // A field that fails: the line in an OK/Cancel box, the file ends with -2.
  TextRecord zero_on_time;
  zero_on_time.timing = "3 0 1000 240";
  prompt_->queue_answer(kestrine::prompt::Answer::Cancel);
  call = read(204, zero_on_time.text());
  EXPECT_EQ(call.status, -2);
  EXPECT_EQ(call.reading_counter, 0);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, "3 0 1000 240");
  EXPECT_EQ(prompt_->shown()[0].title,
            "An error occurred decoding line  9 On-time is not positive 0");
  EXPECT_EQ(prompt_->shown()[0].buttons, kestrine::prompt::Buttons::OkCancel);

  // A record number beyond any count (found by fuzzing): the file's error, not an
  // undefined conversion.
  std::string huge = TextRecord{}.text();
  huge.replace(huge.find("# 12") + 2, 2, std::string(60, '6'));
  call = read(204, huge);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(prompt_->texts().back(), "An error occurred reading the Elrec data: Overflow");
}

TEST_F(ElrecTextReaderTest, RunTimeErrorIsShown) {
  geometry_ = [](int32_t&) { throw std::runtime_error("no geometry"); };
  const ReaderCall call = read(204, TextRecord{}.text());
  EXPECT_EQ(call.status, -1);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, "An error occurred reading the Elrec data: no geometry");
}

// A block of the listing; the named lines may be replaced.
struct Block {
  std::string header = "# 1 data from dipole 3 Pole - Dipole";
  std::string set_up = "Setup 1 Tp=2 Nc=4";
  std::string position = "Tx=100 Rx=300 A=20 Line=100N";
  std::string text() const {
    return header + "\r\n" + set_up + "\r\n" + position +
           "\r\nRho=1.5e 3\r\nVp=12.5 x=0 SP=1.5 I=250\r\nM=12 SD=0.5\r\n"
           "M1=1 M2=2 M3=3 M4=4 M5=5\r\n\r\nM6=6 M7=7 M8=8 M9=9 M10=10\r\n"
           "Rc=1.1 a b c Tx unit 5\r\n";
  }
};

// A reading the text data or a block listing leaves out is counted under its reason, for
// the file's summary: another array than the one chosen while the import ignores other
// arrays, another on-time than the one specified.
TEST_F(ElrecTextReaderTest, ReadingsLeftOutAreCountedByReason) {
  TextRecord pole_dipole;
  pole_dipole.array = "Pole Dipole";
  TextRecord other_on_time;
  other_on_time.timing = "3 2.2 1000 240";
  Block block;  // pole-dipole
  const struct {
    const char* name;
    int32_t code;
    std::string text;
    bool ignore_other_arrays, on_time_given;
    ImportReason reason;
  } cases[] = {
      {"text data of another array", 204, pole_dipole.text(), true, false,
       ImportReason::OtherArrayType},
      {"text data of another on-time", 204, other_on_time.text(), false, true,
       ImportReason::OtherOnTime},
      {"block of another array", 202, block.text(), true, false, ImportReason::OtherArrayType},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportOptions& o = import_options();
    o.import_survey_type = 1;  // dipole-dipole
    o.import_ignore_other_arrays = c.ignore_other_arrays ? -1 : 0;
    o.import_on_time_given = c.on_time_given ? -1 : 0;
    o.import_on_time = 2;
    const ReaderCall call = read(c.code, c.text);
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.reading_counter, 1);
    EXPECT_EQ(call.reasons.count(c.reason), 1);
    ReasonTally only_that;
    only_that.add(c.reason);
    for (const ImportReasonRow& row : kImportReasons)
      EXPECT_EQ(call.reasons.count(row.reason), only_that.count(row.reason)) << row.name;
  }
  import_options().import_survey_type = 0;
  import_options().import_ignore_other_arrays = 0;
  import_options().import_on_time_given = 0;
}

struct BlockCase {
  const char* name;
  Block block;
  int32_t convention;
  std::vector<double> stations;
};

TEST_F(ElrecTextReaderTest, BlockListingGeometry) {
  Block dd;
  dd.header = "# 1 data from dipole 3 Dipole - Dipole";
  Block gradient;
  gradient.header = "# 2 data from dipole 1 Grad";
  gradient.position = "Rx=100.4 Line=100 A=20 H=500";
  const BlockCase cases[] = {
      {"pole_dipole", Block{}, -1, {100, 100, 300, 320}},
      {"dd_centre", dd, 1, {90, 110, 290, 310}},
      {"dd_closest", dd, 3, {80, 100, 300, 320}},
      {"gradient", gradient, 0, {-1000, 1000, 100, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    import_options().import_coord_convention = c.convention;
    const ReaderCall call = read(202, c.block.text());
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.reading_counter, 1);
    EXPECT_EQ(stations(), c.stations);
  }
  const db::ReadingWithTexts& r = db::current_reading();
  read(202, Block{}.text());
  EXPECT_EQ(dump_reader_state().import_block_number, 1);
  EXPECT_EQ(r.ReadingChannel, 3);
  EXPECT_EQ(r.ArrayTypeName, "Pole-Dipole");
  EXPECT_FLOAT_EQ(r.OnTime, 2000);
  EXPECT_EQ(r.RepeatCount, 4);
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 1500);
  EXPECT_DOUBLE_EQ(r.SelfPotential, 1.5);
  EXPECT_FLOAT_EQ(r.ReadingData.at(4, 7), 7);
  EXPECT_DOUBLE_EQ(r.ContactResistance, 1.1);
  EXPECT_EQ(dump_reader_state().elrec.elrec_transmitter_id, "Tx unit 5");
  EXPECT_EQ(import_state().survey_a_spacing, 20);
}

TEST_F(ElrecTextReaderTest, BlockListingSpacingStaysWithinFile) {
  Block first;
  first.position = "Tx=100 Rx=300 A=25 Line=100N";
  import_options().import_coord_convention = 0;
  ReaderCall call = read(202, first.text() + Block{}.text());
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_EQ(stations(), (std::vector<double>{100, 100, 300, 325}));
  // The next file starts from its own spacing.
  call = read(202, Block{}.text());
  EXPECT_EQ(stations(), (std::vector<double>{100, 100, 300, 320}));
}

TEST_F(ElrecTextReaderTest, BlockListingFailures) {
  Block no_pole;
  no_pole.header = "# 1 data from channel 3 Grad";
  Block bad_line;
  bad_line.position = "Tx=100 Rx=300 A=20 Line=10x0";
  const struct {
    const char* name;
    Block block;
    std::string block_number;  // the header's number is not read before its test
    std::string message;
  } cases[] = {
      {"no_pole", no_pole, "0",
       "The file does not appear to have the correct format : # 1 data from channel 3 Grad"},
      {"line_not_numeric", bad_line, "1", "The line number is not numeric: 10x0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReaderCall call = read(202, c.block.text());
    EXPECT_EQ(call.status, -2);
    EXPECT_EQ(call.reading_counter, 0);
    EXPECT_NE(pane().find("\r\nThere was an error reading the file at block number " +
                          c.block_number + " : " + c.message + "\r\n"),
              std::string::npos)
        << pane();
  }
}

std::string single_line(const std::string& id, const std::string& index) {
  return "3 " + id + " " + index +
         " 12.5 250 150 100 300 20 L100 1.5 2 0.5 1.1 12 1 2 3 4 5 6 7 8 9 10"
         " 100 200 300 400 500 600 700 800 900 1000 40 450 3";
}

TEST_F(ElrecTextReaderTest, SingleLineRecords) {
  ReaderCall call =
      read(201, single_line("TXA", "8") + "\r\n" + single_line("TXA", "0") + "\r\n\r\n  \r\n");
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.ArrayTypeName, "DH Dipole-Dipole");
  EXPECT_EQ(r.SurveyType, 8);
  EXPECT_FLOAT_EQ(r.ReadingData.at(4, 10), 10);
  EXPECT_FLOAT_EQ(processing::current_window_set().Windows[9], 1000);
  const std::string id_line = "Transmitter ID : TXA\r\n";
  EXPECT_EQ(pane().find(id_line), pane().rfind(id_line));
  EXPECT_NE(pane().find(id_line), std::string::npos);

  const struct {
    const char* name;
    std::string line;
    std::string message;
  } failures[] = {
      {"array_type_5", single_line("TXB", "5"), "Array type  5 is not supported "},
      {"cycles_missing", single_line("TXB", "0").substr(0, single_line("TXB", "0").size() - 2),
       "Number of Cycles is invalid "},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    call = read(201, c.line + "\r\n");
    EXPECT_EQ(call.status, -1);
    EXPECT_TRUE(pane().ends_with("Error while reading file : " + c.message + "\r\n")) << pane();
  }

  // Their values and positions do not make a reading, so they are never stored.
  call = read(201, single_line("TXA", "0") + "\r\n", kImport);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(call.reading_counter, 0);
  ASSERT_EQ(prompt_->shown().size(), 1u);
}

TEST_F(ElrecTextReaderTest, EmptyFileHoldsNoReading) {
  const ReaderCall call = read(202, "");
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 0);
  EXPECT_EQ(pane(), kListingHeading);
  EXPECT_EQ(read(202, "", kImport).status, 0);
  EXPECT_EQ(pane(), "");
}

// A file of text records whose headers carry these dates and times.
std::string dated_records(const std::vector<std::string>& whens) {
  const std::string one = TextRecord{}.text();
  const std::size_t header = one.find("# 12");
  std::string text = one.substr(0, header);
  for (std::size_t i = 0; i < whens.size(); ++i) {
    std::string record = one.substr(header);
    record.replace(0, record.find("\r\n"), "# " + std::to_string(i + 1) + " " + whens[i]);
    text += record;
  }
  return text;
}

// The header's date is read as the instrument writes it, the same under every locale: in
// the order the file's dates show, month first where none shows it (and the summary says
// so); a date that cannot be read leaves the import's time and is counted.
TEST_F(ElrecTextReaderTest, HeaderDatesReadAlikeWhateverTheLocale) {
  const auto at = [](int y, int m, int d, int hh, int mm, int ss) {
    return double(util::day_number(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
  };
  const struct {
    const char* what;
    std::vector<std::string> whens;
    std::vector<double> dates;  // 0: the import's time
    int32_t assumed, unread;
  } cases[] = {
      {"read both ways", {"12/05/2003 10:22:33"}, {at(2003, 12, 5, 10, 22, 33)}, 1, 0},
      {"a later record shows day first",
       {"12/05/2003 10:22:33", "13/05/2003 08:00:00"},
       {at(2003, 5, 12, 10, 22, 33), at(2003, 5, 13, 8, 0, 0)},
       0,
       0},
      {"month first shown", {"05/13/2003 7:05:30 PM"}, {at(2003, 5, 13, 19, 5, 30)}, 0, 0},
      {"ISO and a month name",
       {"2003-05-12T10:22:33", "12 May 2003 10:22:33"},
       {at(2003, 5, 12, 10, 22, 33), at(2003, 5, 12, 10, 22, 33)},
       0,
       0},
      {"not in the calendar", {"31/02/2003 10:00:00", "yesterday"}, {0, 0}, 0, 2},
      {"contradicts the file",
       {"13/05/2003 08:00:00", "05/14/2003 08:00:00"},
       {at(2003, 5, 13, 8, 0, 0), 0},
       0,
       1},
  };
  for (const char* locale : {"C", "en_US", "en_GB", "de_DE"}) {
    const orvex::testing::MachineLocale machine(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.what);
      std::vector<double> dates;
      geometry_ = [&dates](int32_t& status) {
        copy_stations(status);
        dates.push_back(db::current_reading().ReadingDateTime);
      };
      const double before = util::now_date();
      const ReaderCall call = read(204, dated_records(c.whens));
      const double after = util::now_date();
      EXPECT_EQ(call.status, 0);
      ASSERT_EQ(dates.size(), c.dates.size());
      for (std::size_t i = 0; i < dates.size(); ++i) {
        if (c.dates[i] == 0) {
          EXPECT_GE(dates[i], before);
          EXPECT_LE(dates[i], after);
        } else {
          EXPECT_NEAR(dates[i], c.dates[i], 1e-9) << c.whens[i];
        }
      }
      EXPECT_EQ(call.dates.assumed_count(), c.assumed);
      EXPECT_EQ(call.reasons.count(ImportReason::UnreadDate), c.unread);
      const std::string summary = import_summary(call);
      EXPECT_EQ(summary.find(" read month first (month/day/year") != std::string::npos,
                c.assumed > 0)
          << summary;
      EXPECT_EQ(summary.find("have a date that cannot be read: stored with the date of the "
                             "import") != std::string::npos,
                c.unread > 1)
          << summary;
    }
  }
}

using ElrecImportStoreTest = testing::ReadingStoreTest;

TEST_F(ElrecImportStoreTest, ImportStoresTheKeptReadings) {
  import_state().import_file_type = 202;
  import_state().window_range_first = 1;
  import_state().window_range_last = 10;
  import_options().import_survey_type = 0;
  import_options().import_array_name.clear();
  import_options().import_on_time_given = -1;
  import_options().import_on_time = 2000;
  prompt_->queue_input("ELREC uniform");
  Block skipped;
  skipped.set_up = "Setup 1 Tp=4 Nc=4";
  std::istringstream file(Block{}.text() + skipped.text());
  ReaderCall call;
  call.action = kImport;
  call.owner = add_node("Survey");
  call.file = &file;
  call.reading_geometry = copy_stations;
  read_elrec_file(call);
  EXPECT_EQ(call.status, 0);
  // Both are counted; the one of another on-time is not stored.
  EXPECT_EQ(call.reading_counter, 2);
  auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table]");
  EXPECT_EQ(rs.Fields("N").value().as_long(), 1);
  // No heading when importing; the kept reading is listed all the same.
  EXPECT_EQ(import_window_state().text_pane, listing_line(db::current_reading()));
}

}  // namespace
}  // namespace orvex::import
