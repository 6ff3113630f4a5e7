// IP-2 listings: one reading per group of keyword items ending with the "LINE" line,
// checked against the on-time and spacing the file set first.
#include "scintrex_reader_test_support.h"

#include "import/readers/dump/dump_reader_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::import::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Group {
  std::string array = "Dipole-Dipole";
  std::string on_time = "2000";
  std::string spacing = "25";
  std::string rx = "150";
  std::string label = "10.0";
};

std::string group(const Group& g) {
  return lines({"REC 12 " + g.array, "SP=12.5 RHO=250.3",
                "M=10.5 VP=120.5 SD=0.3 I=1.5 ON=" + g.on_time, "100.1 80.2", "60.30", "40.40",
                "RX=" + g.rx + " TX=100 A=" + g.spacing + " LINE=" + g.label});
}

class ScintrexIp2 : public ScintrexReaderTest {
 protected:
  ReaderCall read_listing(const std::string& text, int32_t action = kScan) {
    return read(kFileTypeScintrexIp2, text, action);
  }
};

TEST_F(ScintrexIp2, GroupGivesOneReading) {
  const ReaderCall call = read_listing(lines({"IP - 2  V2.1   PRINTER"}) + group({}) +
                                       lines({"*"}) + group({.rx = "175"}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 2u);
  const db::ReadingWithTexts& r = readings[0];
  EXPECT_EQ(r.RxModel, "IPR-2");
  EXPECT_EQ(r.JobNumber, "1");
  EXPECT_EQ(r.Operator, "  ");
  EXPECT_EQ(dump_reader_state().import_block_number, 12);
  EXPECT_DOUBLE_EQ(r.SelfPotential, 12.5);
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 250.3);
  EXPECT_DOUBLE_EQ(r.TotalChargeability, 10.5);
  EXPECT_DOUBLE_EQ(r.PrimaryVoltage, 120.5);
  EXPECT_FLOAT_EQ(r.TransmitterCurrent, 1.5f);
  EXPECT_THAT(window_values(r), ElementsAre(100.1f, 80.2f, 60.3f, 40.4f));
  std::vector<float> centres;
  for (int32_t w = 1; w <= r.ReadingData.windows(); ++w) centres.push_back(r.ReadingData.at(1, w));
  EXPECT_THAT(centres, ElementsAre(100, 300, 750, 1450));
  EXPECT_THAT((std::vector<double>{r.C1, r.C2, r.P1, r.P2}), ElementsAre(100, 125, 150, 175));
  EXPECT_EQ(r.RxLine, "10N");
  EXPECT_DOUBLE_EQ(r.RxLineNumber, 10);
  EXPECT_EQ(r.TxLine, "10N");
  EXPECT_DOUBLE_EQ(readings[1].P1, 175);
}

TEST_F(ScintrexIp2, GroupsTheFileDoesNotAgreeWith) {
  struct Case {
    Group second;
    std::string message;
  };
  const Case cases[] = {
      {{.on_time = "1000"}, "On-time has changed from  2000 to 1000"},
      {{.spacing = "-25"}, "Survey a Spacing has changed from  25 to : -25"},
      {{.array = "Gradient"}, "Gradient array IP-2 readings cannot be imported"},
      {{.rx = "abc"}, "Receiver location is invalid abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    prompt_->clear();
    const ReaderCall call = read_listing(group({.spacing = "-25"}) + group(c.second));
    EXPECT_EQ(call.status, -2);
    EXPECT_EQ(readings.size(), 1u);
    EXPECT_THAT(pane(), HasSubstr(c.message + "\r\n"));
    EXPECT_EQ(prompt_->texts().back(), "An error occured while storing block  1");
  }
}

TEST_F(ScintrexIp2, EachFileStartsWithoutTheOnTimeAndSpacingOfTheLast) {
  ReaderCall call = read_listing(group({}));
  ASSERT_EQ(call.status, 0) << pane();
  call = read_listing(group({.spacing = "50"}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_DOUBLE_EQ(readings[0].C2 - readings[0].C1, 50);
  EXPECT_DOUBLE_EQ(readings[0].P2 - readings[0].P1, 50);
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

// No survey database is open, so the store refuses the first reading: the file stops
// there instead of counting readings that were never stored.
TEST_F(ScintrexIp2, StoreThatFailsEndsTheFile) {
  import_state().import_file_type = kFileTypeScintrexIp2;
  std::istringstream in(group({}) + group({.rx = "175"}));
  ReaderCall call = reader_call();
  call.action = kImport;
  call.owner = 1;
  call.file = &in;
  read_scintrex_file(call);
  EXPECT_EQ(call.status, -2);
  EXPECT_EQ(readings.size(), 1u);
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back(), "An error occured while storing block  1");
}

}  // namespace
}  // namespace orvex::import::testing
