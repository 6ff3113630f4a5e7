// How the column data reader ends or goes on when a file goes wrong: a line it cannot
// decode, a header cut short, a header inside the data that cannot be scanned, a file of
// comments; and the VULCAN date and time rewrite.
#include "column_data_reader_test_support.h"

#include "import/readers/columns/column_date_time_text.h"

#include "debuglog/debug_log_state.h"
#include "support/comma_locale.h"

#include <stdexcept>

namespace orvex::import::testing {
namespace {

using ColumnDataErrorTest = ColumnDataReaderTest;
using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;

constexpr const char* kGeosoftHeader = "LINE 100N DIPOLE=50\nC1 C2 P1 P2 VP I MX\n";

TEST_F(ColumnDataErrorTest, LineThatCannotBeDecodedEndsTheReading) {
  std::string wide = "0 50 100 150 12.5 1.2 5";
  for (int i = 0; i < 2560; ++i) wide += " 1";
  const std::string vulcan =
      "LINE 100N VULCAN ARRAY=CSEM BASEFREQ=0.125 NUMFREQ=3\n"
      "YYYY MM DD HH MI SS TX_ALT TX1_X TX1_Y TX2_X TX2_Y RX_X RX_Y FREQ RES\n";
  struct Case {
    const char* what;
    std::string header;
    std::string line;
    Answer answer;
    std::string description;
  } cases[] = {
      {"more than 2560 values", kGeosoftHeader, wide, Answer::Ok,
       "The line holds more than 2560 values"},
      {"more than 2560 values, cancelled", kGeosoftHeader, wide, Answer::Cancel,
       "The line holds more than 2560 values"},
      {"VULCAN date and time alone", vulcan, "2021 03 14 12 34 56", Answer::Ok,
       "The line does not hold a date, a time and data: year month day hour minute seconds "
       "and at least one value are needed"},
      {"VULCAN year beyond a whole number", vulcan, "1e300 03 14 12 34 56 1 2 3 4 5 6 7 8 9",
       Answer::Ok, "The date or time part is out of range: 1e300"},
      {"VULCAN hundredths beyond a whole number", vulcan,
       "2021 03 14 12 34 56.99999999999 1 2 3 4 5 6 7 8 9", Answer::Ok,
       "The date or time part is out of range: 99999999999"},
  };
  for (const Case& c : cases) {
    fresh_reader_state();
    prompt_->clear();
    stored_.clear();
    prompt_->queue_answer(c.answer);
    // The first data row is the sample the scan reads; the reader meets it as line 3.
    const ReaderCall call =
        read(c.header + c.line + "\n0 50 100 150 12.5 1.2 5 0 0 0 0 0 0 0\n", kScan);
    ASSERT_EQ(scan_message_, "") << c.what;
    EXPECT_EQ(call.status, -1) << c.what;
    EXPECT_EQ(call.reading_counter, 0) << c.what << ": the reading stops";
    ASSERT_EQ(prompt_->shown().size(), 1u) << c.what;
    const kestrine::prompt::PromptRecord& box = prompt_->shown()[0];
    EXPECT_EQ(box.text, c.line) << c.what;
    EXPECT_EQ(box.title, "An error occurred decoding line  3 at stage 1\r\n" + c.description)
        << c.what;
    EXPECT_EQ(box.buttons, Buttons::OkCancel) << c.what;
    EXPECT_NE(pane().find(c.description + "\r\n"), std::string::npos) << c.what;
  }
}

TEST_F(ColumnDataErrorTest, HeaderCutShortInTheDataPass) {
  // The scan read the whole header; the reader finds the file ending inside it.
  struct Case {
    const char* what;
    std::string scanned;
    std::string read;
  } cases[] = {
      {"TDIP $ lines to the end",
       "\\\\ TDIP\n$Survey.ASPACE=50\n$TWCFG(1).TWinStart=10,20\n$TWCFG(1).TWinEnd=90,40\n\n"
       "C1 C2 P1 P2 VP I MX\n0 50 100 150 12.5 1.2 5\n",
       "\\\\ TDIP\n$Survey.ASPACE=50\n$TWCFG(1).TWinStart=10,20\n$TWCFG(1).TWinEnd=90,40\n"},
      {"no LINE line", std::string(kGeosoftHeader) + "0 50 100 150 12.5 1.2 5\n",
       "/ LINE: 100N\n0 50 100 150 12.5 1.2 5\n"},
      {"UNITS without names",
       "UNITS: m\nC1_LINE C1 C2 P1 P2 VP I MX\n100 0 50 100 150 12.5 1.2 5\n", "UNITS: m\n"},
  };
  for (const Case& c : cases) {
    fresh_reader_state();
    prompt_->clear();
    import_window_state().text_pane = "before";
    ReaderCall call = scan_only(c.scanned, kScan);
    ASSERT_EQ(call.error_text, "") << c.what;
    read_data(call, c.read);
    EXPECT_EQ(call.status, -1) << c.what;
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{"An error occured while reading the file: "})
        << c.what;
    EXPECT_EQ(pane(), "before") << c.what << ": no listing and no timing report";
    EXPECT_EQ(progress_->fractions().back(), 0) << c.what;
  }
}

TEST_F(ColumnDataErrorTest, CommentsOnlyAfterTheNamesGiveNoReading) {
  ReaderCall call = scan_only(std::string(kGeosoftHeader) + "0 50 100 150 12.5 1.2 5\n", kImport);
  ASSERT_EQ(call.error_text, "");
  read_data(call, std::string(kGeosoftHeader) + "/ nothing\n# measured\n\\ here\n");
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 0);
  EXPECT_EQ(call.line_counter, 5);
  EXPECT_TRUE(stored_.empty());
}

TEST_F(ColumnDataErrorTest, HeaderInsideTheDataThatCannotBeScanned) {
  const ReaderCall call = read(std::string(kGeosoftHeader) +
                                   "0 50 100 150 12.5 1.2 5\nLINE 200N DIPOLE=X\n"
                                   "50 100 150 200 8 1 6\n",
                               kImport);
  EXPECT_EQ(call.status, 0);
  // The scan's message is in the pane; the data after it go on under the old columns,
  // counted on from the line before the header.
  EXPECT_NE(pane().find("A Spacing is invalid : X\r\n"), std::string::npos) << pane();
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_EQ(call.line_counter, 5);
  ASSERT_EQ(stored_.size(), 2u);
  EXPECT_DOUBLE_EQ(stored_[1].reading.C1, 50);
}

TEST_F(ColumnDataErrorTest, StoreFailureEndsTheReading) {
  store_answer_ = -1;
  const ReaderCall call = read(std::string(kGeosoftHeader) +
                                   "0 50 100 150 12.5 1.2 5\n"
                                   "50 100 150 200 8 1 6\n",
                               kImport);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(stored_.size(), 1u);
  EXPECT_NE(pane().find("Time taken: "), std::string::npos) << "the report is still written";
}

TEST_F(ColumnDataErrorTest, GddLinesPassedOverAreLogged) {
  kestrine::debuglog::debug_log_state().debug_log_path = path("orvexdb.debug");
  // Level 2 also shows each entry, so that the prompt holds them in order.
  kestrine::debuglog::debug_log_state().debug_level = 2;
  const ReaderCall call = read(
      "GDD survey\nWindows: 3 Mode: X Delay: 40 ms Widths: 20 20 40\nVersion 2.1\n"
      "Date/Time Tx Tx Rx Rx LineTx El-array Vp In Mx\n"
      "2020/01/01 10:00 0 50 100 150 100.00 DP-DP 12.5 1.2 5\n"
      "Version PPC 3\nignored\n2020/01/01 10:01 50 100 150 200 100.00 DP-DP 8 1 6\n"
      "2020/01/01 10:03 0 50 100 150 abc DP-DP 1 1 1\n2020/01/01 10:04 0 50\n",
      kScan);
  EXPECT_EQ(call.reading_counter, 2);
  std::vector<std::string> entries;
  for (const std::string& text : prompt_->texts()) {
    const size_t at = text.find(" : GDD line");
    const size_t internal = text.find(" : GDD internal");
    if (at != std::string::npos) entries.push_back(text.substr(at + 3));
    if (internal != std::string::npos) entries.push_back(text.substr(internal + 3));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"GDD internal header found 8",
                                               "GDD line electrode location invalid: abc",
                                               "GDD line missing data fields: 4"}));
}

TEST(ColumnDateTimeText, RewrittenForTheColumns) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"2021 03 14 12 34 56.78 5.0 6.0", "14/03/2021 12:34:56 1615725296.78 5.0 6.0"},
      {"2021 03 14 12 34 56.5 7", "14/03/2021 12:34:56 1615725296.05 7"},
      {"  2021  03 14 12 34 56.50   x ", "14/03/2021 12:34:56 1615725296.50 x"},
      {"2021 03 14 12 34 56 5.0", "14/03/2021 12:34:56 1615725296.00 5.0"},
      {"1970 1 1 0 0 0 1", "1/1/1970 0:0:0 0.00 1"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    convert_date_time_text(text);
    EXPECT_EQ(text, c.want) << c.text;
  }
  for (const char* bad : {"2021 03 14 12 34 56", "2021 03 14 12 34", "", "2021 xx 14 12 34 56 1"}) {
    std::string text = bad;
    EXPECT_THROW(convert_date_time_text(text), std::invalid_argument) << bad;
  }
}

TEST(ColumnDateTimeText, CommaLocaleKeepsThePoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  std::string text = "2021 03 14 12 34 56.78 5.0";
  convert_date_time_text(text);
  EXPECT_EQ(text, "14/03/2021 12:34:56 1615725296.78 5.0");
}

}  // namespace
}  // namespace orvex::import::testing
