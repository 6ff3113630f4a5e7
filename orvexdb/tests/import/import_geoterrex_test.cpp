// Geoterrex files: a keyword header per block (line, first delay, spacing and window
// width), then two-line records checked against their own n level.
#include "scintrex_reader_test_support.h"

#include "import/readers/geoterrex/geoterrex_readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::import::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct GeoterrexHeader {
  std::string line = "100N";
  std::string delay = "120";
  std::string date = "95/03/12";
};

std::string geoterrex_header(const GeoterrexHeader& h = {}) {
  return lines({"GEOTERREX  Time domain IP", "Tx   - GEO-TX 10kW", "Rx   - IPR-12 receiver",
                "PROJECT : 1234 North", "OPERATOR : J Smith", "LINE : " + h.line + " - " + h.delay,
                "DIPOLE : 25 - 20", "remark line one", "remark line two", "DATE : " + h.date});
}

struct Record {
  std::string number = "1";
  std::string tx = "12N13N";
  std::string n = "2";
  std::string vp = "120.5";
  std::string tail = {};
  std::string windows = "10 9 8 7 6 5 4 3 2 1";
};

std::string record(const Record& r) {
  return lines({r.number + " " + r.tx + " 15N16N N=" + r.n + " C=16 SP=1.5 VP=" + r.vp +
                    " I=1.5 R=250.3 M=12.5/3.1" + r.tail,
                "312.5N 387.5N " + r.windows});
}

class Geoterrex : public ScintrexReaderTest {
 protected:
  ReaderCall read_file(const std::string& text, int32_t action = kScan) {
    return read(kFileTypeGeoterrex, text, action);
  }
};

TEST_F(Geoterrex, RecordGivesOneReading) {
  const ReaderCall call =
      read_file(geoterrex_header() + record({}) + record({.number = "2", .tail = " 99999"}) +
                record({.number = "3"}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 3u);
  const db::ReadingWithTexts& r = readings[0];
  EXPECT_THAT((std::vector<double>{r.C1, r.C2, r.P1, r.P2}), ElementsAre(300, 325, 375, 400));
  EXPECT_DOUBLE_EQ(r.TotalChargeability, 12.5);
  EXPECT_EQ(r.NLevel, 2);
  EXPECT_EQ(r.RepeatCount, 16);
  EXPECT_EQ(r.RxModel, "IPR-12 receiver");
  EXPECT_EQ(r.JobNumber, "1234");
  EXPECT_EQ(r.Operator, "J Smith");
  EXPECT_EQ(r.RxLine, "100N");
  EXPECT_EQ(r.TxLine, "100N");
  EXPECT_EQ(r.ArrayTypeName, "Dipole-Dipole");
  EXPECT_THAT(window_values(r), ElementsAre(10, 9, 8, 7, 6, 5, 4, 3, 2, 1));
  std::vector<float> centres, widths;
  for (int32_t w = 1; w <= r.ReadingData.windows(); ++w) {
    centres.push_back(r.ReadingData.at(1, w));
    widths.push_back(r.ReadingData.at(2, w));
  }
  EXPECT_THAT(centres, ElementsAre(130, 150, 170, 190, 210, 230, 250, 270, 290, 310));
  EXPECT_THAT(widths, ::testing::Each(20));
  // A trailing 99999 marks the chargeability of its own record only.
  EXPECT_EQ(readings[0].UseIP, -1);
  EXPECT_EQ(readings[1].UseIP, 0);
  EXPECT_EQ(readings[2].UseIP, -1);
}

TEST_F(Geoterrex, HeaderLines) {
  struct Case {
    std::string line;
    int32_t axis;
    double number;
  };
  const Case cases[] = {{"100N", 1, 100}, {"100S", 1, -100}, {"100E", 2, 100}, {"100", 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    import_options().import_line_direction = 0;
    const ReaderCall call = read_file(geoterrex_header({.line = c.line}) + record({}));
    EXPECT_EQ(call.status, 0) << pane();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_DOUBLE_EQ(readings[0].RxLineNumber, c.number);
    EXPECT_EQ(import_options().import_line_direction, c.axis);
  }
}

TEST_F(Geoterrex, RecordsAndHeadersRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // in the status box
    std::string box;      // the text of the box naming the block and line
  };
  const Record bad_n{.n = "3"};
  const Case cases[] = {
      {"n level", geoterrex_header() + record(bad_n),
       "Tx dipole: 12N13N decodes to :      300.0     325.0\r"
       "Rx dipole: 15N16N decodes to :      375.0     400.0\r\r"
       "The n level is not correct for record number :  1\r\n",
       record(bad_n).substr(0, record(bad_n).find("\r\n"))},
      {"station code", geoterrex_header() + record({.tx = "12"}),
       "Transmitter C1 location is invalid \r\n", ""},
      {"window", geoterrex_header() + record({.windows = "10 9 x"}),
       "Channel data  3 value is invalid : x\r\n", "312.5N 387.5N 10 9 x"},
      {"delay", geoterrex_header({.delay = "abc"}) + record({}), "delay time is invalid abc\r\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    const ReaderCall call = read_file(c.text);
    EXPECT_EQ(call.status, -1);
    EXPECT_TRUE(readings.empty());
    EXPECT_THAT(pane(), HasSubstr(c.message));
    if (!c.box.empty()) {
      ASSERT_FALSE(prompt_->shown().empty());
      EXPECT_EQ(prompt_->shown()[0].text, c.box);
    }
  }
}

TEST_F(Geoterrex, RecordsNotStoredOrNotRead) {
  // Neither record reaches the store: one is marked unfinished, the other has no voltage.
  const ReaderCall call = read_file(
      geoterrex_header() + record({.tx = "12N13N XXXX"}) + record({.number = "2", .vp = "99999"}),
      kImport);
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].PrimaryVoltage, 99999);
  EXPECT_EQ(call.reading_counter, 1);
}

TEST_F(Geoterrex, Cutting) {
  struct Case {
    const char* name;
    std::string text;
    int32_t status;
    size_t readings;
    std::vector<std::string> boxes;
  };
  std::string lower_date = geoterrex_header();
  lower_date.replace(lower_date.find("DATE"), 4, "date");
  std::string indented_date = geoterrex_header();
  indented_date.replace(indented_date.find("DATE"), 4, " DATE");
  const Case cases[] = {
      {"date in lower case", lower_date + record({}), 0, 1, {}},
      // The header runs on over the records and ends with the file.
      {"indented date", indented_date + record({}), -1, 0, {}},
      {"record of one line",
       geoterrex_header() + lines({"1 12N13N 15N16N N=2", ""}) + geoterrex_header() + record({}),
       0,
       1,
       {"The block starting on line :  1 does not have enough data lines"}},
      {"nine header lines",
       lines({"GEOTERREX"}) + lines({"LINE : 100N - 120", "DATE : 95/03/12"}) + record({}) +
           geoterrex_header() + record({}),
       0,
       1,
       {"Error decoding block :  1 at block ID :  0 Not enough lines in the header block"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    const ReaderCall call = read_file(c.text);
    EXPECT_EQ(call.status, c.status) << pane();
    EXPECT_EQ(readings.size(), c.readings);
    EXPECT_EQ(prompt_->texts(), c.boxes);
  }
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

TEST_F(Geoterrex, NLevelFollowsTheArrayType) {
  // 75 m between C2 and P1 with a 25 m spacing: n 2 for dipole-dipole (gap less one
  // spacing), 3 for the other arrays.
  struct Case {
    int32_t survey_type;
    std::string n;
    int32_t status;
  };
  for (const Case& c : {Case{0, "2", 0}, Case{0, "3", -1}, Case{2, "3", 0}, Case{2, "2", -1}}) {
    SCOPED_TRACE(std::to_string(c.survey_type) + " " + c.n);
    import_options().import_survey_type = c.survey_type;
    const ReaderCall call = read_file(geoterrex_header() + record({.n = c.n}));
    EXPECT_EQ(call.status, c.status) << pane();
    EXPECT_EQ(readings.size(), c.status == 0 ? 1u : 0u);
  }
}

TEST_F(Geoterrex, DateOfLastDayButOneOfTheCenturyIsADate) {
  const ReaderCall call = read_file(geoterrex_header({.date = "99/12/30"}) + record({}));
  EXPECT_EQ(call.status, 0) << pane();
  EXPECT_EQ(readings.size(), 1u);
}

// A record the store refuses (no survey database is open) ends the file with a failure.
TEST_F(Geoterrex, StoreThatFailsEndsTheFile) {
  import_state().import_file_type = kFileTypeGeoterrex;
  std::istringstream in(geoterrex_header() + record({}) + record({.number = "2"}));
  ReaderCall call = reader_call();
  call.action = kImport;
  call.owner = 1;
  call.file = &in;
  read_geoterrex_file(call);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(readings.size(), 1u);
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back(), "An error occured while storing block  1");
}

}  // namespace
}  // namespace orvex::import::testing
