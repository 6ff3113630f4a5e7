// Whole TEM files through the counting pass and the full read: the status and messages of
// each kind of file, equal counts of both passes, the readings with their decay and line
// numbers, the kept lines, continued lines, the component filter, and what a failure the
// read reports leaves for the callers.
#include "tem_reader_test_support.h"

#include "support/comma_locale.h"

namespace orvex::import::testing {
namespace {

const char* const kNotValid = "The specified TEM file is not a valid data file";
const char* const kNoData = "The specified TEM file does not contain any valid data";
const char* const kReadFailure = "An error occured while reading the EM data";

class TemFileTest : public TemReaderTest {};

TEST_F(TemFileTest, StatusAndMessagesOfEachKindOfFile) {
  std::string many_components = tem_file_text("LINE=1", "COMPONENT CH1", "");
  for (int i = 1; i <= 65; ++i) many_components += "K" + std::to_string(i) + " 1\n";
  struct FileCase {
    const char* what;
    std::string text;  // empty: no file
    int32_t status;
    std::vector<std::string> messages;
    int32_t readings;  // after the last pass
  };
  const std::vector<FileCase> cases = {
      {"missing", "", -1, {"The specified TEM file does not exist : case.prc"}, 0},
      {"ends after its column names", "T\nLINE=1\nSTN:5\nCH1 CH2\n", -1, {kNotValid}, 0},
      {"ends after its title", "T\n", -1, {kNotValid}, 0},
      {"ends within its header", "/c\nT\nLINE=1\n/c\nX:1\n", -1, {kNotValid}, 0},
      {"no channel column", tem_file_text("LINE=1", "STATION EAST", "1 2\n3 4\n"), 0, {}, 0},
      {"no data line", tem_file_text("LINE=1", "STATION CH1", "/ a comment\n"), 0, {}, 0},
      {"whole", tem_file_text("LINE=1", "STATION CH1", "1 2\n3 4\n"), 0, {}, 2},
      {"unconvertible gain",
       tem_file_text("GAIN=abc", "STATION CH1", "1 2\n"),
       -1,
       {std::string(kReadFailure) + ": the gain abc is not a number"},
       0},
      {"65 components",
       many_components,
       -1,
       {std::string(kReadFailure) + ": more than 64 "
                                    "components (K65)"},
       64},
      {"a channel beyond 512",
       tem_file_text("LINE=1", "ST CH513", "1 2\n"),
       -1,
       {std::string(kReadFailure) + ": the channel number of column CH513 is not one of 0 "
                                    "to 512"},
       0},
      {"DELAY invalid in both passes",
       tem_file_text("DELAY", "ST CH1", "1 2\n"),
       0,
       {"DELAY is invalid ", "DELAY is invalid "},
       1},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_tem_import_state();
    clear_shown();
    std::filesystem::remove(path("case.prc"));
    if (!c.text.empty()) write_file("case.prc", c.text);
    EXPECT_EQ(read_tem("case.prc"), c.status);
    EXPECT_EQ(shown_texts(), c.messages);
    EXPECT_EQ(tem_import_state().tem_reading_count, c.readings);
  }
}

TEST_F(TemFileTest, FullReadNeedsACountingPassThatFoundData) {
  write_file("a.prc", tem_file_text("LINE=1", "STATION CH1", "1 2\n"));
  EXPECT_EQ(tem_pass("a.prc", kTemFullRead), -1);
  EXPECT_EQ(shown_texts(), (std::vector<std::string>{kNoData}));

  clear_shown();
  write_file("b.prc", tem_file_text("LINE=1", "STATION EAST", "1 2\n"));
  EXPECT_EQ(tem_pass("b.prc", kTemCountingPass), 0);
  EXPECT_EQ(tem_pass("b.prc", kTemFullRead), -1);
  EXPECT_EQ(shown_texts(), (std::vector<std::string>{kNoData}));
}

TEST_F(TemFileTest, EmptyPathLeavesStatusAndStateAlone) {
  TemImportState& s = tem_import_state();
  s.tem_reading_count = 7;
  s.tem_channel_count = 3;
  s.tem_header.easting = 12;
  s.tem_file_path = "   ";
  int32_t status = 5;
  open_tem_file(kTemFullRead, status, tem_projection);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(s.tem_reading_count, 7);
  EXPECT_EQ(s.tem_channel_count, 3);
  EXPECT_EQ(s.tem_header.easting, 12.0f);
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(TemFileTest, FirstLineHeaderIsTakenAsTheTitle) {
  ASSERT_EQ(write_and_read_tem("h.prc", "LINE=5 STN=3\r\nSTN=9\r\nCH1\r\n1\r\n"), 0);
  const TemHeader& h = tem_import_state().tem_header;
  EXPECT_EQ(h.line, "");
  EXPECT_EQ(h.station, "9");
}

TEST_F(TemFileTest, BothPassesCountAlikeAndTheFullReadKeepsEveryReading) {
  const std::string text =
      "/ written by the processing program\r\n"
      "Loop 7 survey\r\n"
      "LINE=100N EAST=5000 NORTH=7000\r\n"
      "LOOP:7 CONFIG:FIX\r\n"
      "/ between the header lines\r\n"
      "INST:PROTEM\r\n"
      "STATION EAST NORTH COMPONENT FLAGS CH1 CH2\r\n"
      "LINE: 100\r\n"
      "100E 5100 7100 Z 0 10 5\r\n"
      "\r\n"
      "/ a comment\r\n"
      "200E 5200 7200 Z 1 &\r\n"
      "  9 4\n"
      "300E 5300 7300 X 0 8 *\r";
  write_file("loop7.prc", text);
  const TemImportState& s = tem_import_state();
  ASSERT_EQ(tem_pass("loop7.prc", kTemCountingPass), 0);
  const int32_t counted[] = {s.tem_line_count, s.tem_reading_count, s.tem_channel_count};
  ASSERT_EQ(tem_pass("loop7.prc", kTemFullRead), 0);
  EXPECT_EQ(counted[0], s.tem_line_count);
  EXPECT_EQ(counted[1], s.tem_reading_count);
  EXPECT_EQ(counted[2], s.tem_channel_count);
  EXPECT_TRUE(shown_texts().empty());
  EXPECT_EQ(s.tem_reading_count, 3);
  EXPECT_EQ(s.tem_channel_count, 2);
  EXPECT_EQ(s.tem_line_count, 14);
  ASSERT_EQ(s.tem_readings.size(), 3u);

  struct ReadingCase {
    int32_t line_number;
    const char* component;
    double station, easting;
    const char* flags;
    double ch1, ch2;
  };
  const ReadingCase expected[] = {
      {9, "Z", 100, 5100, "0", 10, 5},
      {13, "Z", 200, 5200, "1", 9, 4},
      {14, "X", 300, 5300, "0", 8, kTemNullValue},
  };
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    const TemReading& got = s.tem_readings[static_cast<size_t>(r - 1)];
    const ReadingCase& want = expected[r - 1];
    EXPECT_EQ(got.line_number, want.line_number);
    EXPECT_EQ(got.use_flag, 1);
    EXPECT_EQ(got.component, want.component);
    EXPECT_EQ(got.station, want.station);
    EXPECT_EQ(got.easting, want.easting);
    EXPECT_EQ(got.line, 7000);  // no line column: the header northing
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(s.em_plot_point_values.at(r, 1), want.ch1);
    EXPECT_EQ(s.em_plot_point_values.at(r, 2), static_cast<double>(static_cast<float>(want.ch2)));
  }
  EXPECT_EQ(s.em_plot_point_values.readings(), 3);
  EXPECT_EQ(s.em_plot_point_values.channels(), 2);

  // Every physical line, trimmed; the continuation's own line holds nothing.
  ASSERT_EQ(s.tem_file_lines.size(), 14u);
  EXPECT_EQ(s.tem_file_lines[0], "/ written by the processing program");
  EXPECT_EQ(s.tem_file_lines[9], "");
  EXPECT_EQ(s.tem_file_lines[11], "200E 5200 7200 Z 1 &");
  EXPECT_EQ(s.tem_file_lines[12], "");
  EXPECT_EQ(s.tem_file_lines[13], "300E 5300 7300 X 0 8 *");
  EXPECT_EQ(s.tem_header.configuration, "FIXEDLOOP");
  EXPECT_EQ(s.tem_header.instrument, "PROTEM");
  EXPECT_EQ(s.tem_components, (std::vector<std::string>{"Z", "X"}));
}

TEST_F(TemFileTest, ComponentFilterCountsOnlyItsComponentButListsEvery) {
  TemImportState& s = tem_import_state();
  s.component_filter = "Z";
  const std::string text =
      tem_file_text("LINE=1", "STN COMPONENT CH1", "1 z 5\n1 X 6\n2 Z 7\n2 y 8\n3 x 9\n");
  write_file("f.prc", text);
  ASSERT_EQ(tem_pass("f.prc", kTemCountingPass), 0);
  EXPECT_EQ(s.tem_reading_count, 2);
  ASSERT_EQ(tem_pass("f.prc", kTemFullRead), 0);
  EXPECT_EQ(s.tem_reading_count, 2);
  EXPECT_EQ(s.tem_components, (std::vector<std::string>{"z", "X", "y"}));
  EXPECT_EQ(s.em_plot_point_values.at(2, 1), 7);
  EXPECT_EQ(s.tem_readings[1].line_number, 6);
}

TEST_F(TemFileTest, AFailedDataLineLeavesStatusMinusOne) {
  // The event of the second line does not fit a whole number: the read ends there.
  const std::string text = tem_file_text("LINE=1", "STATION EVENT CH1", "1 1 5\n2 1e12 6\n3 1 7\n");
  EXPECT_EQ(write_and_read_tem("e.prc", text), -1);
  ASSERT_EQ(shown_texts().size(), 1u);
  EXPECT_TRUE(shown_texts()[0].starts_with(kReadFailure));
  EXPECT_EQ(tem_import_state().tem_reading_count, 1);
}

TEST_F(TemFileTest, TrailingContinuationMarkStaysAtTheEndOfTheFile) {
  ASSERT_EQ(write_and_read_tem("c.prc", tem_file_text("LINE=1", "STN FLAGS CH1", "1 0 5\n2 1 &")),
            0);
  const TemImportState& s = tem_import_state();
  ASSERT_EQ(s.tem_reading_count, 2);
  EXPECT_EQ(s.tem_readings[1].flags, "1");
  EXPECT_EQ(s.em_plot_point_values.at(2, 1), kTemNullValue);  // "&" is no number
}

TEST_F(TemFileTest, ACommaDecimalLocaleReadsTheSameNumbers) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  write_file("n.CHN", "T\nX=1\nDELAY WIDTH\n0.125 0.05\n");
  const std::string text =
      tem_file_text("DELAY=1.5 LOOPAREA=2.25", "STATION RAMP CH1 CH2", "12.5E 250 1.5e-3 1,5\n");
  ASSERT_EQ(write_and_read_tem("n.prc", text), 0);
  const TemImportState& s = tem_import_state();
  EXPECT_EQ(s.tem_header.delay, 1.5f);
  EXPECT_EQ(s.tem_header.loop_side, 1.5f);
  EXPECT_EQ(s.tem_window_centres[0], 0.125f);
  EXPECT_EQ(s.tem_readings[0].station, 12.5);
  EXPECT_EQ(s.tem_readings[0].ramp, 0.25);
  EXPECT_EQ(s.em_plot_point_values.at(1, 1), static_cast<double>(0.0015f));
  // "1,5" is two tokens: CH2 takes the 1.
  EXPECT_EQ(s.em_plot_point_values.at(1, 2), 1.0);
}

}  // namespace
}  // namespace orvex::import::testing
