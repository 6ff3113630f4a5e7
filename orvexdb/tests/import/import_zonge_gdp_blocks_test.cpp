// Cutting GDP raw dumps into numbered blocks, and the header and set-up block that
// every data block depends on.
#include "zonge_reader_test_support.h"

#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "util/dates/day_count.h"
#include "../support/machine_locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A block the decoder passes over: a short SYNC header.
std::string passed_block(const std::string& id) {
  return dump({id, "SYNC 0123 short", "line three", "line four"});
}

std::string repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

struct CuttingCase {
  const char* name;
  std::string text;
  int32_t status;
  std::string message;  // expected in the status box; empty: no message
  int32_t blocks;       // blocks started
};

using ZongeGdpCutting = ZongeReaderTest;

TEST_F(ZongeGdpCutting, BlocksStartAtIdLinesAndEndAtTheNext) {
  const std::string bad_id = "The block starting on line : ";
  const CuttingCase cases[] = {
      {"four digits", passed_block("0012"), 0, "", 1},
      {"five digits", passed_block("00012"), 0, "", 1},
      {"indented", passed_block("  0012"), 0, "", 1},
      {"two digits after comments",
       dump({"$ comment", "", "$ another", "   ", "", "$ last"}) + passed_block("12"), -2,
       bad_id + " 7 does not start with a valid ID", 1},
      {"three digits indented", passed_block("  012"), -2,
       bad_id + " 1 does not start with a valid ID", 1},
      {"indented short ID ends a block, then fails as the next one",
       passed_block("0012") + dump({"  012", "more"}), -2,
       bad_id + " 5 does not start with a valid ID", 2},
      {"a four-digit line is the next ID", passed_block("0012") + passed_block("1234"), 0, "", 2},
      {"64 lines", dump({"0012", "SYNC 0123 short"}) + repeated("x", 62), 0, "", 1},
      {"65 lines", dump({"0012", "SYNC 0123 short"}) + repeated("x", 63), -2,
       bad_id + " 1 has more than 64 lines", 1},
      {"comments inside a block do not count",
       dump({"0012", "SYNC 0123 short"}) + repeated("x", 62) + repeated("$ note", 5), 0, "", 1},
      {"an ID on the last line starts no block", passed_block("0012") + "0013", 0, "", 2},
      {"only comments", dump({"$ nothing", "", "$ here"}), -1, "", 0},
      {"decoder failure in the third block",
       passed_block("0010") + passed_block("0011") +
           dump({"00012", "TDIP0123 98-11-23", "Tx  1 Rx 2", "x"}),
       -1, "Error decoding block :  3 at block ID : 0012 at line :  1", 3},
  };
  for (const CuttingCase& c : cases) {
    SCOPED_TRACE(c.name);
    import_window_state().text_pane.clear();
    const ReaderCall call = read_gdp(c.text);
    EXPECT_EQ(call.status, c.status);
    EXPECT_EQ(dump_reader_state().import_zonge_block_count, c.blocks);
    EXPECT_THAT(pane(), ::testing::StartsWith(std::string(kListingHeading)));
    if (c.message.empty())
      EXPECT_EQ(pane(), std::string(kListingHeading));
    else
      EXPECT_THAT(pane(), HasSubstr(c.message + "\r\n"));
  }
}

TEST_F(ZongeGdpCutting, LinesAreCountedAndEachFileCountsItsBlocksFromOne) {
  const std::string failing = dump({"00012", "TDIP0123 98-11-23", "Tx  1 Rx 2", "x"});
  ReaderCall first = read_gdp(passed_block("0010") + dump({"", "$ c"}) + failing);
  EXPECT_EQ(first.line_counter, 10);
  EXPECT_THAT(pane(), HasSubstr("Error decoding block :  2 at block ID"));
  import_window_state().text_pane.clear();
  read_gdp(failing);
  EXPECT_THAT(pane(), HasSubstr("Error decoding block :  1 at block ID : 0012"));
}

TEST_F(ZongeGdpCutting, FileThatCannotBeReadFails) {
  for (const ReaderFunction& reader :
       {ReaderFunction(read_zonge_file), ReaderFunction(read_zonge_avg_file)}) {
    import_window_state().text_pane.clear();
    ReaderCall call;
    call.status = 0;
    reader(call);
    EXPECT_EQ(call.status, -1);
    EXPECT_THAT(pane(), HasSubstr("An error occurred reading data from file\r\n"));
  }
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"An error occurred reading data from file",
                                      "An error occurred reading data from file"}));
}

struct FrameCase {
  const char* name;
  std::string block;
  std::string message;  // expected in the status box; empty: the block is accepted
};

using ZongeGdpFrame = ZongeReaderTest;

TEST_F(ZongeGdpFrame, HeaderLinesAreCheckedBeforeTheBlockIsRead) {
  const std::string sync35 = columns_line({{1, "SYNC"}, {35, "x"}});
  const std::string tdip35 = columns_line({{1, "TDIP"}, {35, "x"}});
  const FrameCase cases[] = {
      {"three lines", dump({"0001", gdp_header("TDIP"), "OPER"}), "Not enough lines in block"},
      {"block number", dump({"0001", "TDIP", "x", "y"}),
       "Survey Line does not contain enough information TDIP"},
      {"short SYNC header", dump({"0001", sync35, "x", "y"}), ""},
      {"short RPIP header", dump({"0001", "RPIP" + sync35.substr(4), "x", "y"}), ""},
      {"short TDIP header", dump({"0001", tdip35, "x", "y"}),
       "Survey Line does not contain enough information " + tdip35},
      {"unknown keyword", dump({"0001", columns_line({{1, "ABCD"}, {40, "x"}}), "x", "y"}), ""},
      {"voltage without unit",
       dump({"0001", gdp_header("TDIP", "DPDP", "98-11-23", "10:15:00", "12.5"), "Cal", "y"}), ""},
      {"voltage in mV",
       dump({"0001", gdp_header("TDIP", "DPDP", "98-11-23", "10:15:00", "12.5mV"), "Cal", "y"}),
       "Survey Voltage is invalid 12.5mV"},
      {"system block", dump({"0001", gdp_header("CR"), "Tx  Sys 1", "y"}), ""},
      {"calibration block", dump({"0001", gdp_header("CR"), "Ry  Cal 1", "y"}), ""},
      {"A spacing not positive", setup_block({.a_spacing = "-5"}),
       "A Spacing is not positive : -5"},
      {"A spacing not a number", setup_block({.a_spacing = "abc"}), "A Spacing is invalid : abc"},
      {"gradient without Ax", setup_block({.array = "GRAD", .ax = "bad", .bx = "500"}),
       "Ax is invalid bad"},
      {"gradient without Bx", setup_block({.array = "GRAD", .ax = "-500", .bx = "?"}),
       "Bx is invalid ?"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    import_window_state().text_pane.clear();
    const ReaderCall call = read_gdp(c.block);
    if (c.message.empty()) {
      EXPECT_EQ(call.status, 0);
      EXPECT_THAT(pane(), Not(HasSubstr("Error decoding")));
    } else {
      EXPECT_EQ(call.status, -1);
      EXPECT_THAT(pane(), HasSubstr(c.message));
      EXPECT_THAT(pane(), HasSubstr("Error decoding block :  1"));
    }
  }
}

TEST_F(ZongeGdpFrame, HeaderDatesWidenTwoDigitYears) {
  struct DateCase {
    const char* date;
    const char* time;
    double expected;  // day number with the time of day
  };
  const double quarter_past_ten = (10 * 60 + 15) / 1440.0;
  const DateCase cases[] = {
      {"98-11-23", "10:15:00", util::day_number(1998, 11, 23) + quarter_past_ten},
      {"04-01-15", "10:15:00", util::day_number(2004, 1, 15) + quarter_past_ten},
      {"2004-01-15", "10:15", util::day_number(2004, 1, 15) + quarter_past_ten},
      // A time that cannot be read keeps the day of the file.
      {"98-11-23", "xx:yy", static_cast<double>(util::day_number(1998, 11, 23))},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.date);
    const std::string block =
        dump({"0001", gdp_header("TDIP", "DPDP", c.date, c.time), "Ry  Cal", "y"});
    EXPECT_EQ(read_gdp(block).status, 0);
    EXPECT_NEAR(db::current_reading().ReadingDateTime, c.expected, 1e-9);
  }
}

TEST_F(ZongeGdpFrame, ADateThatCannotBeReadIsReportedAndTodayIsUsed) {
  const std::string block =
      dump({"0007", gdp_header("TDIP", "DPDP", "98-13-45", "10:15:00"), "Ry  Cal", "y"});
  // The day before and after the read: a run across midnight takes either.
  const double before = std::floor(util::now_date());
  EXPECT_EQ(read_gdp(block).status, 0);
  const double after = std::floor(util::now_date());
  EXPECT_THAT(pane(), HasSubstr("Block ID :  7 has a date that cannot be read: 98-13-45"));
  const double day = std::floor(db::current_reading().ReadingDateTime);
  EXPECT_TRUE(day == before || day == after) << day;
}

// A header date without "-" is read as the instrument writes it, the same under every
// locale: in the order the file's dates show, month first where none does; one that
// cannot be read, or that contradicts the file's order, is counted and today is used.
TEST_F(ZongeGdpFrame, HeaderDatesWithoutADashReadAlikeWhateverTheLocale) {
  const double quarter_past_ten = (10 * 60 + 15) / 1440.0;
  const struct {
    const char* what;
    std::vector<std::string> dates;  // one calibration block each
    double last;                     // the date of the last block; 0: today
    int32_t assumed, unread;
  } cases[] = {
      {"read both ways", {"12/05/03"}, util::day_number(2003, 12, 5) + quarter_past_ten, 1, 0},
      {"a later block shows day first",
       {"12/05/03", "13/05/03", "12/05/2003"},
       util::day_number(2003, 5, 12) + quarter_past_ten,
       0,
       0},
      {"month first shown", {"05/13/2003"}, util::day_number(2003, 5, 13) + quarter_past_ten, 0, 0},
      {"not in the calendar", {"31/02/2003"}, 0, 0, 1},
      {"contradicts the file", {"05/13/2003", "13/05/2003"}, 0, 0, 1},
  };
  for (const char* locale : {"C", "en_US", "en_GB", "de_DE"}) {
    const orvex::testing::MachineLocale machine(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.what);
      std::string file;
      for (std::size_t i = 0; i < c.dates.size(); ++i)
        file += dump({"000" + std::to_string(i + 1),
                      gdp_header("TDIP", "DPDP", c.dates[i], "10:15:00"), "Ry  Cal", "y"});
      const double before = std::floor(util::now_date());
      const ReaderCall call = read_gdp(file);
      const double after = std::floor(util::now_date());
      EXPECT_EQ(call.status, 0);
      const double date = db::current_reading().ReadingDateTime;
      if (c.last == 0) {
        EXPECT_TRUE(std::floor(date) == before || std::floor(date) == after) << date;
      } else {
        EXPECT_NEAR(date, c.last, 1e-9);
      }
      EXPECT_EQ(call.dates.assumed_count(), c.assumed);
      EXPECT_EQ(call.reasons.count(ImportReason::UnreadDate), c.unread);
    }
  }
}

TEST_F(ZongeGdpFrame, SetupBlockConfiguresTheReceiverSpacingAndLine) {
  struct SetupCase {
    GdpSetup setup;
    bool tx_dipole_given;
    const char* model;
    const char* operator_name;
    float dipole;
    int32_t survey_type;
    const char* array_name;
  };
  const SetupCase cases[] = {
      {{}, false, "GDP-16", "JSMIT", 50, 1, "Dipole-Dipole"},
      {{.gdp16 = false}, false, "GDP-32", "JSMIT2", 50, 1, "Dipole-Dipole"},
      // The dipole typed in the import window wins over the file, even a bad one.
      {{.a_spacing = "abc"}, true, "GDP-16", "JSMIT", 75, 1, "Dipole-Dipole"},
      {{.array = "PLDP"}, false, "GDP-16", "JSMIT", 50, 2, "Pole-Dipole"},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.setup.array + " " + c.setup.a_spacing);
    import_options().import_zonge_tx_dipole_given = c.tx_dipole_given ? -1 : 0;
    import_options().import_zonge_tx_dipole = 75;
    ASSERT_EQ(read_gdp(setup_block(c.setup)).status, 0);
    const db::ReadingWithTexts& r = db::current_reading();
    EXPECT_EQ(r.RxModel, c.model);
    EXPECT_EQ(r.Operator, c.operator_name);
    EXPECT_EQ(r.Dipole, c.dipole);
    EXPECT_EQ(r.SurveyType, c.survey_type);
    EXPECT_EQ(r.ArrayTypeName, c.array_name);
    EXPECT_EQ(r.JobNumber, "J0042");
    EXPECT_EQ(dump_reader_state().import_file_line_label, "100N");
    const ImportState& s = import_state();
    EXPECT_EQ(s.import_tx_dipole.Line, "100N");
    EXPECT_EQ(s.import_tx_dipole.LineNumber, 100);
    EXPECT_EQ(s.import_rx_dipole.Line, "100N");
    EXPECT_EQ(s.import_rx_dipole.Line2Number, 100);
  }
}

TEST_F(ZongeGdpFrame, NothingOfAnEarlierFileConfiguresTheNextOne) {
  const GdpData data{.channels = {channel_line(1, "4 15.2M 12.5 1.5K 3I 0.5 10 2.5K")},
                     .section = window_section(1, 10)};
  ASSERT_EQ(read_gdp(setup_block({}) + data_block(data)).status, 0);
  EXPECT_EQ(placed.size(), 1u);
  import_window_state().text_pane.clear();
  // The same data block alone: no spacing, receiver model or line of the first file.
  EXPECT_EQ(read_gdp(data_block(data)).status, 0);
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_THAT(pane(), HasSubstr("Block ID :  2 skipped as a spacing has not been defined\r\n"));
  EXPECT_EQ(db::current_reading().RxModel, "");
  EXPECT_EQ(db::current_reading().Dipole, 0);
  EXPECT_EQ(dump_reader_state().import_file_line_label, "");
}

}  // namespace
}  // namespace orvex::import::testing
