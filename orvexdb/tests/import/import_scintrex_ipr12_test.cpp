// IPR-12 dumps: blocks cut at their header and group markers, headers decoded from
// their keyword lines, and one reading per dipole in both group layouts.
#include "scintrex_reader_test_support.h"

#include "db/null_values.h"
#include "import/readers/dump/dump_reader_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::import::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct Header {
  std::string date = "97/03/12";
  std::string line = "100+";
  std::string mx = "590 : 1540";
  std::string array = "DPDP";
  std::string heading = "Dipole     Vp      SP      Mx      SD     Rc";
};

std::string header(const Header& h = {}) {
  return lines({"      S C I N T R E X    IPR-12 dump", "IPR-12   Time Domain IP Receiver",
                "Job : 42          Date : " + h.date, "Oper : JS      Serial : 1234 |",
                "P-Line : " + h.line + "   Units: mV/V |",
                "Array : " + h.array + "    Mx(ms): " + h.mx + " |",
                "-----------------------------------", h.heading, "*--------------------"});
}

struct GroupSetup {
  std::vector<std::string> positions{"50", "75", "100", "125"};
  std::string c1 = "0", c2 = "25", on_time = "2";
};

std::string setup_lines(const GroupSetup& s) {
  std::string first = station("100");
  for (const std::string& p : s.positions) first += p.size() == 9 ? p : station(p);
  return lines({first, std::string(7, ' ') + station("100+") + station(s.c1) + station(s.c2) +
                           right("1.500", 8) + station(s.on_time) + "10:15:30       "});
}

struct Dipole {
  std::string label = "1";
  std::string vp = "123.45", sp = "-12.0", mx = "10.50", sd = "0.20", contact = "1.2";
  std::string rho = "250.5";
  std::vector<std::string> windows{"20.1", "15.2", "12.3", "10.1", "8.2", "6.3",
                                   "5.1",  "4.0",  "3.1",  "2.2",  "1.5"};
};

std::string dipole_lines(const Dipole& d) {
  std::string first = right(d.label, 3) + " : " + right(d.vp, 8) + right(d.sp, 8) + right(d.mx, 8) +
                      right(d.sd, 8) + right(d.contact, 8) + std::string(8, ' ') + right("16", 8) +
                      std::string(9, ' ') + right(d.rho, 8);
  std::string w1(6, ' '), w2(6, ' ');
  for (size_t k = 0; k < d.windows.size(); ++k) (k < 7 ? w1 : w2) += right(d.windows[k], 8);
  w1.resize(6 + 7 * 8, ' ');
  w1 += right("10.5", 6);
  return lines({first, w1, w2});
}

std::string ipr12_group(const GroupSetup& s, std::initializer_list<Dipole> dipoles) {
  std::string text = setup_lines(s);
  int n = 0;
  for (Dipole d : dipoles) {
    if (d.label == "1") d.label = std::to_string(++n);
    text += dipole_lines(d);
  }
  return text + lines({"*"});
}

class ScintrexIpr12 : public ScintrexReaderTest {
 protected:
  ReaderCall read_dump(const std::string& text, int32_t action = kScan) {
    return read(kFileTypeScintrexIpr12, text, action);
  }
};

TEST_F(ScintrexIpr12, ThreeLineGroupGivesOneReadingPerDipole) {
  const ReaderCall call = read_dump(header() + ipr12_group({}, {{}, {}, {}}));
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 3);
  ASSERT_EQ(readings.size(), 3u);
  const double stations[3][4] = {{0, 25, 50, 75}, {0, 25, 75, 100}, {0, 25, 100, 125}};
  for (size_t i = 0; i < 3; ++i) {
    const db::ReadingWithTexts& r = readings[i];
    EXPECT_THAT((std::vector<double>{r.C1, r.C2, r.P1, r.P2}),
                ElementsAre(stations[i][0], stations[i][1], stations[i][2], stations[i][3]));
    EXPECT_EQ(r.ReadingChannel, static_cast<int32_t>(i + 1));
    EXPECT_EQ(r.TxLine, "100N");
    EXPECT_EQ(r.RxLine, "100N");
  }
  const db::ReadingWithTexts& r = readings[0];
  EXPECT_EQ(r.RxModel, "IPR-12");
  EXPECT_EQ(r.JobNumber, "42");
  EXPECT_EQ(r.Operator, "JS");
  EXPECT_EQ(r.RxSerialNumber, "1234");
  EXPECT_EQ(r.Units, "mV/V");
  EXPECT_EQ(r.ArrayTypeName, "Dipole-Dipole");
  EXPECT_FLOAT_EQ(r.MxStart, 590);
  EXPECT_FLOAT_EQ(r.MxEnd, 1540);
  EXPECT_DOUBLE_EQ(r.PrimaryVoltage, 123.45);
  EXPECT_DOUBLE_EQ(r.SelfPotential, -12);
  EXPECT_DOUBLE_EQ(r.Mx, 10.5);
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 250.5);
  EXPECT_DOUBLE_EQ(r.TotalChargeability, 10.5);
  EXPECT_EQ(r.RepeatCount, 16);
  EXPECT_FLOAT_EQ(r.TransmitterCurrent, 1.5f);
  EXPECT_FLOAT_EQ(r.TxFreq, 0.125f);
  // 12 March 1997, 10:15:30.
  EXPECT_NEAR(r.ReadingDateTime, 35501 + (10 * 3600 + 15 * 60 + 30) / 86400.0, 1e-6);
  EXPECT_EQ(processing::current_window_set().Name, "Scintrex 2 second windows");
  EXPECT_THAT(window_values(r),
              ElementsAre(20.1f, 15.2f, 12.3f, 10.1f, 8.2f, 6.3f, 5.1f, 4.0f, 3.1f, 2.2f, 1.5f));
  EXPECT_THAT(pane(), HasSubstr("        100N        100N        100N        100N       0.0      "
                                "25.0      50.0      75.0  123.4500       1.5       250.5    10.50"
                                "\r\n"));
}

TEST_F(ScintrexIpr12, OneLineGroupPlacesDipolesAlongTheSpread) {
  Header h;
  h.heading = "Stn    Dipoles   Timing";
  std::string first = right("100", 7) + right("50", 7) + right("75", 7) + right("0", 7) +
                      right("25", 7) + right("1.5", 6) + std::string(56, ' ') + right("2", 7) +
                      right("16", 5) + "10:15:30 ";
  auto dipole = [](int n, const std::string& window) {
    std::string line = std::to_string(n) + ": " + right("80.5", 8) + right("-3", 5) +
                       right("9.50", 7) + right("0.1", 6) + right("1.2", 6) + right("300", 6) +
                       std::string(7, ' ');
    for (int k = 0; k < 11; ++k) line += right(k == 4 ? window : "7.5", 7);
    return line;
  };
  const ReaderCall call =
      read_dump(header(h) + lines({first, dipole(1, "1.25"), dipole(2, ""), "*"}));
  EXPECT_EQ(call.status, 0);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_THAT((std::vector<double>{readings[1].C1, readings[1].C2, readings[1].P1, readings[1].P2}),
              ElementsAre(0, 25, 75, 100));
  EXPECT_EQ(readings[1].TxLine, "100N");
  EXPECT_EQ(readings[0].RepeatCount, 16);
  EXPECT_FLOAT_EQ(window_values(readings[0])[4], 1.25f);
  // A window the second dipole leaves blank is not taken from the first, and the
  // numbering does not advance over it.
  EXPECT_FLOAT_EQ(window_values(readings[1])[4], 7.5f);
  EXPECT_FLOAT_EQ(window_values(readings[1])[10], static_cast<float>(db::kNullCoord));
}

TEST_F(ScintrexIpr12, DipoleValues) {
  struct Case {
    const char* name;
    Dipole dipole;
    GroupSetup setup;
    std::function<void(const db::ReadingWithTexts&)> check;
  };
  const Case cases[] = {
      {"operator-skipped label",
       {.label = "3X"},
       {},
       [](const db::ReadingWithTexts& r) {
         EXPECT_EQ(r.ReadingChannel, 3);
         EXPECT_EQ(r.UseReading, 0);
       }},
      {"no contact",
       {.contact = "9999"},
       {},
       [](const db::ReadingWithTexts& r) { EXPECT_EQ(r.UseReading, 0); }},
      {"no resistivity",
       {.rho = "9999999"},
       {},
       [](const db::ReadingWithTexts& r) { EXPECT_EQ(r.UseReading, 0); }},
      {"stars",
       {.sp = "*", .sd = "*", .contact = "*", .windows = {"*", "3.5"}},
       {},
       [](const db::ReadingWithTexts& r) {
         EXPECT_EQ(r.SelfPotential, -99999);
         EXPECT_EQ(r.SD, -99999);
         EXPECT_EQ(r.ContactResistance, 9999);
         EXPECT_EQ(r.UseReading, 0);
         EXPECT_FLOAT_EQ(window_values(r)[0], -99999.0f);
         EXPECT_FLOAT_EQ(window_values(r)[1], 3.5f);
       }},
      {"blank window",
       {.windows = {"1.5", "", "2.5"}},
       {},
       [](const db::ReadingWithTexts& r) {
         EXPECT_FLOAT_EQ(window_values(r)[1], 2.5f);
         EXPECT_FLOAT_EQ(window_values(r)[2], static_cast<float>(db::kNullCoord));
       }},
      {"pole C2",
       {},
       {.c1 = "200", .c2 = "9999"},
       [](const db::ReadingWithTexts& r) {
         EXPECT_EQ(r.C1, 200);
         EXPECT_EQ(r.C2, 200);
       }},
      {"sixteen seconds",
       {.windows = {"1"}},
       {.on_time = "16"},
       [](const db::ReadingWithTexts& r) {
         EXPECT_FLOAT_EQ(r.TxFreq, 0.015625f);
         EXPECT_EQ(dump_reader_state().import_time_base, 16000);
         EXPECT_EQ(processing::current_window_set().Name, "Scintrex 16 second windows");
       }},
      {"wide station",
       {},
       {.positions = {"    50.25", "75"}},
       [](const db::ReadingWithTexts& r) {
         EXPECT_DOUBLE_EQ(r.P1, 50.25);
         EXPECT_DOUBLE_EQ(r.P2, 75);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = header() + setup_lines(c.setup);
    // A later dipole of the group, so that it takes its own receiver positions.
    if (c.dipole.label != "1") text += dipole_lines({}) + dipole_lines({.label = "2"});
    text += dipole_lines(c.dipole) + lines({"*"});
    const ReaderCall call = read_dump(text);
    EXPECT_EQ(call.status, 0) << pane();
    ASSERT_FALSE(readings.empty());
    c.check(readings.back());
  }
}

TEST_F(ScintrexIpr12, HeaderItems) {
  struct Case {
    Header header;
    int32_t axis;
    std::string rx_line;
    std::string message;  // expected in the status box when the header is refused
    std::string box = {};
    double number = 100;
  };
  const Case cases[] = {
      {{.line = "100+"}, 1, "100N", ""},
      {{.line = "100+"}, 2, "100E", ""},
      {{.line = "100-"}, 1, "100S", "", {}, -100},
      // A label without a direction letter keeps all its digits.
      {{.line = "100"}, 1, "100N", ""},
      {{.line = "25"}, 1, "25N", "", {}, 25},
      {{.mx = "590:1540"},
       1,
       "",
       "Mx start time is invalid 590:1540\r\n",
       "Error decoding block :  1 at line :  6"},
      {{.date = "97/13/12"},
       1,
       "",
       "Survey Date is invalid 121397\r\n",
       "Error decoding block :  1 at line :  3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.line + " " + c.header.mx + " " + c.header.date);
    import_options().import_line_direction_given = -1;
    import_options().import_line_direction = c.axis;
    prompt_->clear();
    const ReaderCall call = read_dump(header(c.header) + ipr12_group({}, {{}}));
    if (c.message.empty()) {
      ASSERT_EQ(readings.size(), 1u) << pane();
      EXPECT_EQ(readings[0].RxLine, c.rx_line);
      EXPECT_DOUBLE_EQ(readings[0].RxLineNumber, c.number);
    } else {
      EXPECT_EQ(call.status, -1);
      EXPECT_THAT(pane(), HasSubstr(c.message));
      EXPECT_THAT(prompt_->texts(), ElementsAre(c.box));
    }
  }
}

TEST_F(ScintrexIpr12, DateOfLastDayButOneOfTheCenturyIsADate) {
  const ReaderCall call = read_dump(header({.date = "99/12/30"}) + ipr12_group({}, {{}}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_NEAR(readings[0].ReadingDateTime, 36524 + (10 * 3600 + 15 * 60 + 30) / 86400.0, 1e-6);
}

TEST_F(ScintrexIpr12, Cutting) {
  struct Case {
    const char* name;
    std::string text;
    int32_t action;
    int32_t status;
    size_t readings;
    std::vector<std::string> boxes;
    std::string notice;  // in the status box
  };
  std::string short_header = header();
  short_header.erase(short_header.find("-----------------------------------\r\n"), 37);
  std::string long_header = header();
  for (int i = 0; i < 56; ++i)
    long_header.insert(long_header.find("*----"), "more header text\r\n");
  const std::string good = header() + ipr12_group({}, {{}});
  const Case cases[] = {
      {"no marker", "just some text\r\nmore text\r\n", kScan, -1, 0, {}, ""},
      {"short header skipped, next block read",
       short_header + ipr12_group({}, {{}}) + good,
       kScan,
       0,
       1,
       {"Error decoding block :  1 at block ID :  0 Not enough lines in the header block"},
       "Error decoding block :  1 at block ID :  0 Not enough lines in the header block\r\n"},
      {"short header while importing",
       short_header + ipr12_group({}, {{}}),
       kScan + 1,
       -1,
       0,
       {},
       "Not enough lines in the header block\r\n"},
      {"header at the end", header(), kScan, -1, 0, {}, ""},
      {"65 lines",
       good + long_header + ipr12_group({}, {{}}),
       kScan,
       -2,
       1,
       {"The block starting on line :  16 has more than 64 lines"},
       ""},
      {"separators and groups",
       header() + ipr12_group({}, {{}}) + lines({"****"}) + ipr12_group({}, {{}, {}}),
       kScan,
       0,
       3,
       {},
       ""},
      {"incomplete group",
       header() + lines({"   100    50    75", "*"}) + good,
       kScan,
       0,
       1,
       {"The block starting on line :  1 does not have enough data lines"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    const ReaderCall call = read_dump(c.text, c.action);
    EXPECT_EQ(call.status, c.status) << pane();
    EXPECT_EQ(readings.size(), c.readings);
    EXPECT_EQ(prompt_->texts(), c.boxes);
    EXPECT_THAT(pane(), HasSubstr(c.notice));
    // The heading reaches the status box whatever happened.
    EXPECT_THAT(pane(), HasSubstr("     Tx_line    Tx2_line"));
  }
}

TEST_F(ScintrexIpr12, OnTimes) {
  // An on-time that comes to no whole second sets the group aside.
  ReaderCall call =
      read_dump(header() + ipr12_group({}, {{}}) + ipr12_group({.on_time = "0.4"}, {{}}));
  EXPECT_EQ(call.status, 1);
  EXPECT_EQ(readings.size(), 1u);
  EXPECT_THAT(prompt_->texts(),
              ElementsAre("Data block  1 has an invalid time-base and will be ignored: "
                          "BaseFrequency = 0.4"));
  prompt_->clear();
  call = read_dump(header() + ipr12_group({.on_time = "3"}, {{}}));
  EXPECT_EQ(call.status, -1);
  EXPECT_THAT(pane(), HasSubstr("No time ordinates are available for this time setting\r\n"));
  EXPECT_THAT(prompt_->texts().back(), "An error occured while storing block  1");

  // On-times whose milliseconds leave 32 bits are long time bases, decoded with the set
  // the file chose: neither set aside as negative nor taken as a short base.
  prompt_->clear();
  call = read_dump(header() + ipr12_group({}, {{}}) + ipr12_group({.on_time = "3333333"}, {{}}) +
                   ipr12_group({.on_time = "4294968"}, {{}}));
  EXPECT_EQ(call.status, 0) << pane();
  EXPECT_TRUE(prompt_->texts().empty());
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_FLOAT_EQ(readings[1].TxFreq, 1000 / 3333333000.0f / 4);
  EXPECT_FLOAT_EQ(readings[2].TxFreq, 1000 / 4294968000.0f / 4);
  EXPECT_EQ(processing::current_window_set().Name, "Scintrex 2 second windows");
}

TEST_F(ScintrexIpr12, StoreThatFailsEndsTheFile) {
  // No survey database is open, so the store refuses the first reading.
  import_state().import_file_type = kFileTypeScintrexIpr12;
  std::istringstream in(header() + ipr12_group({}, {{}, {}, {}}));
  ReaderCall call = reader_call();
  call.action = kImport;
  call.owner = 1;
  call.file = &in;
  read_scintrex_file(call);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(readings.size(), 1u);
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back(), "An error occured while storing block  1");
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

class ScintrexIpr12Limits : public ScintrexIpr12 {};

// A "*" line that does not begin in the first column belongs to the group: it is held as
// a data line, so the dipole decoder meets it (and names it in its box).
TEST_F(ScintrexIpr12Limits, IndentedStarLineIsData) {
  const ReaderCall call =
      read_dump(header() + setup_lines({}) + dipole_lines({}) + lines({" * X marks nothing"}) +
                dipole_lines({.label = "2"}) + lines({"*"}));
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(readings.size(), 1u);
  ASSERT_FALSE(prompt_->shown().empty());
  EXPECT_EQ(prompt_->shown()[0].text, " * X marks nothing");
}

// A reading the operator marked skipped is listed and counted, but with skipped readings
// ignored it never reaches the store (which would refuse it here: no survey is open); the
// summary is told it was passed over.
TEST_F(ScintrexIpr12Limits, OperatorSkippedReadingIsListedButNotStored) {
  import_options().import_skip_bad_data = -1;
  import_state().import_file_type = kFileTypeScintrexIpr12;
  std::istringstream in(header() + ipr12_group({}, {{.label = "3X"}}));
  ReaderCall call = reader_call();
  call.action = kImport;
  call.owner = 1;
  call.file = &in;
  read_scintrex_file(call);
  EXPECT_EQ(call.status, 0) << pane();
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(call.reasons.count(ImportReason::MarkedBadByOperator), 1);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_THAT(pane(), HasSubstr("123.4500"));
}

// Counts read from the file never reach past the tables they index: more windows than
// the chosen set holds, or more receiver positions than a group may give, fail the group
// with a box whatever the action.
TEST_F(ScintrexIpr12Limits, MoreValuesThanTheirTablesFailTheGroup) {
  Dipole many_windows;
  many_windows.windows.assign(14, "1.0");
  GroupSetup many_positions;
  many_positions.positions.assign(22, "50");
  for (const auto& [name, text] :
       {std::pair{"windows", header() + ipr12_group({}, {many_windows})},
        std::pair{"positions", header() + ipr12_group(many_positions, {{}})}}) {
    SCOPED_TRACE(name);
    prompt_->clear();
    const ReaderCall call = read_dump(text, kImport);
    EXPECT_EQ(call.status, -1);
    EXPECT_TRUE(readings.empty());
    ASSERT_EQ(prompt_->shown().size(), 2u);
    EXPECT_THAT(prompt_->shown()[0].title,
                HasSubstr("An error occurred decoding block  1 on line "));
    EXPECT_EQ(prompt_->shown()[1].text, "An error occured while storing block  1");
  }
}

// While importing no box is shown for a short group, but the status box always says
// which block was passed over.
TEST_F(ScintrexIpr12Limits, IncompleteGroupIsNoticedWhileImporting) {
  const ReaderCall call = read_dump(header() + lines({"   100    50    75", "*"}), kImport);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_THAT(pane(),
              HasSubstr("The block starting on line :  1 does not have enough data lines\r\n"));
  EXPECT_EQ(call.status, -1);
}

// Positions and a transmitter line without a direction letter keep their only digit.
TEST_F(ScintrexIpr12Limits, SingleDigitPositionsAreNumbers) {
  GroupSetup s;
  s.positions = {"5", "8", "11"};
  s.c1 = "0";
  s.c2 = "2";
  const ReaderCall call = read_dump(header() + ipr12_group(s, {{}, {}}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_THAT((std::vector<double>{readings[1].C1, readings[1].C2, readings[1].P1, readings[1].P2}),
              ElementsAre(0, 2, 8, 11));
}

// The one-line layout gives no total chargeability: its readings carry none, not the
// total of a reading read before them.
TEST_F(ScintrexIpr12Limits, OneLineReadingsCarryNoEarlierTotalChargeability) {
  ASSERT_EQ(read_dump(header() + ipr12_group({}, {{}})).status, 0);
  ASSERT_DOUBLE_EQ(readings.at(0).TotalChargeability, 10.5);
  Header h;
  h.heading = "Stn    Dipoles   Timing";
  const std::string first = right("100", 7) + right("50", 7) + right("75", 7) + right("0", 7) +
                            right("25", 7) + right("1.5", 6) + std::string(56, ' ') +
                            right("2", 7) + right("16", 5) + "10:15:30 ";
  const std::string dipole = "1: " + right("80.5", 8) + right("-3", 5) + right("9.50", 7) +
                             right("0.1", 6) + right("1.2", 6) + right("300", 6) +
                             std::string(7, ' ') + right("7.5", 7);
  const ReaderCall call = read_dump(header(h) + lines({first, dipole, "*"}));
  EXPECT_EQ(call.status, 0) << pane();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].TotalChargeability, db::kNullValue);
}

// A stream that fails after its first part: the reader reports the failure as such, even
// though a block before it was decoded.
class FailingBuffer : public std::stringbuf {
 public:
  explicit FailingBuffer(const std::string& text) : std::stringbuf(text) {}

 protected:
  int_type underflow() override {
    const int_type c = std::stringbuf::underflow();
    if (c == traits_type::eof()) throw std::runtime_error("The device is not ready");
    return c;
  }
};

TEST_F(ScintrexIpr12Limits, ReadErrorAfterAGoodBlockIsAFailure) {
  FailingBuffer buffer(header() + ipr12_group({}, {{}}) + header());
  std::istream in(&buffer);
  in.exceptions(std::ios::badbit);
  import_state().import_file_type = kFileTypeScintrexIpr12;
  ReaderCall call = reader_call();
  call.action = kScan;
  call.file = &in;
  read_scintrex_file(call);
  EXPECT_EQ(readings.size(), 1u);
  EXPECT_EQ(call.status, -1);
  EXPECT_THAT(
      prompt_->texts(),
      ElementsAre("An error occurred while reading the Scintrex file: The device is not ready"));
}

}  // namespace
}  // namespace orvex::import::testing
