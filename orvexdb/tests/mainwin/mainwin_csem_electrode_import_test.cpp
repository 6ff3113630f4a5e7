// The CSEM electrode location import: the date, time and hundredths of a line, the rows
// keyed by electrode and UNIX time, skipped and refused lines, and the command's
// messages, audit row and folder.
#include "drillhole_import_test_support.h"

#include "mainwin/drillholes/csem_electrode_import.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::mainwin::testing {
namespace {

TEST(CsemLocationLine, DateTimeAndHundredthsMakeTheUnixTime) {
  struct Case {
    const char* line;
    util::DateParts date;
    double unix_time;
  };
  // 1394014830 is 2014-03-05 10:20:30 UTC (date -u -d @1394014830).
  const Case cases[] = {
      {"T1 2014 03 05 10 20 30.25 100 200 5 310", {2014, 3, 5, 10, 20, 30}, 1394014830.25},
      {"T1  2014  3   5 10 20 30.50 100 200 5 310", {2014, 3, 5, 10, 20, 30}, 1394014830.5},
      // The digits after the point are hundredths whatever their number.
      {"T1 2014 03 05 10 20 30.5 100 200 5 310", {2014, 3, 5, 10, 20, 30}, 1394014830.05},
      {"T1 2014 03 05 10 20 30 100 200 5 310", {2014, 3, 5, 10, 20, 30}, 1394014830},
      // Month 13 rolls into the next year.
      {"T1 2013 15 05 10 20 30 100 200 5 310", {2014, 3, 5, 10, 20, 30}, 1394014830},
      {"\"Tx 2\",2014 03 05 10 20 30 1 2 3 4", {2014, 3, 5, 10, 20, 30}, 1394014830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<CsemLocation> l = parse_csem_location_line(c.line);
    ASSERT_TRUE(l.has_value());
    const util::DateParts d = util::date_parts(l->ReadingDateTime);
    EXPECT_EQ(d.year, c.date.year);
    EXPECT_EQ(d.month, c.date.month);
    EXPECT_EQ(d.day, c.date.day);
    EXPECT_EQ(d.hour, c.date.hour);
    EXPECT_EQ(d.minute, c.date.minute);
    EXPECT_EQ(d.second, c.date.second);
    EXPECT_NEAR(l->UNIXTime, c.unix_time, 1e-6);
  }
  const std::optional<CsemLocation> l =
      parse_csem_location_line("T1 2014 03 05 10 20 30.25 100 200 5 310");
  EXPECT_EQ(l->Electrode, "T1");
  EXPECT_EQ(l->X, 100);
  EXPECT_EQ(l->Y, 200);
  EXPECT_EQ(l->Z, 5);
  EXPECT_EQ(l->Alt, 310);
}

TEST(CsemLocationLine, MissingCoordinatesSkipAndBadTimesRefuse) {
  for (const char* skipped :
       {"T1 2014 03 05 10 20 30 100 200 5 high", "T1 2014 03 05 10 20 30 100 200 5",
        "T1 2014 03 05 10 20 30 x 200 5 1"}) {
    SCOPED_TRACE(skipped);
    EXPECT_FALSE(parse_csem_location_line(skipped).has_value());
  }
  for (const char* refused : {"T1 2014 March 05 10 20 30 100 200 5 310", "T1 2014 03 05 10 20 30",
                              "T1 2014 03 05 10 20 3x 1 2 3 4"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(parse_csem_location_line(refused), std::runtime_error);
  }
  for (const char* comment : {"", "   ", "! note", "# note", "/ note", "\\ note"})
    EXPECT_TRUE(is_csem_comment_line(comment)) << comment;
  EXPECT_FALSE(is_csem_comment_line("T1 2014"));
}

class CsemElectrodeImportTest : public DrillholeImportTest {};

TEST_F(CsemElectrodeImportTest, IdenticalLinesShareARowAndHundredthsTellRowsApart) {
  const std::filesystem::path before = start_elsewhere();
  choose_file("tracks.loc",
              "! CSEM electrode track\r\n"
              "T1 2014 03 05 10 20 30.25 100 200 5 310\r\n"
              "T1 2014 03 05 10 20 30.25 100 200 5 310\r\n"
              "T1 2014 03 05 10 20 30.50 101 201 6 311\r\n"
              "\r\n"
              "T1 2014 03 05 10 20 31 1 2 3 text\r\n");
  import_csem_electrode_file();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "CSEM Electrode import complete. Number of electrodes read: 3"});
  EXPECT_EQ(row_count("CSEM Electrode Locations"), 2);
  EXPECT_EQ(value_where("CSEM Electrode Locations", "X", "ABS(UNIXTime - ?) < 0.001",
                        {Value(1394014830.5)})
                .as_double(),
            101);
  EXPECT_EQ(audit_rows(), (std::vector<std::pair<std::string, std::string>>{
                              {"Stations Table", "CSEM electrode locations imported"}}));
  EXPECT_EQ(std::filesystem::current_path(), before);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Select CSEM Electrode Location File");
}

TEST_F(CsemElectrodeImportTest, ACommentOnlyFileReportsNone) {
  choose_file("empty.loc", "# nothing here\n! nor here\n");
  import_csem_electrode_file();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "CSEM Electrode import complete. Number of electrodes read: 0"});
  EXPECT_EQ(row_count("CSEM Electrode Locations"), 0);
  EXPECT_EQ(audit_rows().size(), 1u);
}

TEST_F(CsemElectrodeImportTest, ATooLongNameEndsTheRunKeepingEarlierRows) {
  const std::filesystem::path before = start_elsewhere();
  choose_file("long.loc",
              "T1 2014 03 05 10 20 30 1 2 3 4\n"
              "ElectrodeName017 2014 03 05 10 20 30 1 2 3 4\n"
              "ElectrodeName0017 2014 03 05 10 20 30 1 2 3 4\n"
              "T2 2014 03 05 10 20 30 1 2 3 4\n");
  import_csem_electrode_file();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while importing the downhole electrodes: ", 0), 0u)
      << shown()[0];
  EXPECT_EQ(row_count("CSEM Electrode Locations"), 2);
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace orvex::mainwin::testing
