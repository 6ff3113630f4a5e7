#include <QLocale>

#include "debuglog/debug_log.h"
#include "util/runtime/debug_switch.h"
#include "util/dates/day_count.h"
#include "../support/util_test_support.h"

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

using namespace orvex::util;
using namespace kestrine::debuglog;
using orvex::util::testing::UtilTest;

namespace {

class UtilDebugLog : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    debug_log_state().debug_log_path = path("orvexdb.debug");
  }
  std::string log() const { return read_file("orvexdb.debug"); }
};

const std::regex header_line("Debug for orvexdb_util_tests started at : [^\r\n]+\r\n");

TEST_F(UtilDebugLog, LevelZeroTouchesNoFileNotEvenOnRestart) {
  write_file("orvexdb.debug", "old run\r\n");
  for (int level : {0, -1}) {
    debug_log_state().debug_level = level;
    write_debug_log(-1, "");
    write_debug_log(1, "entry");
    trace_start("load");
    trace_exit("load");
  }
  EXPECT_EQ(log(), "old run\r\n");
  EXPECT_EQ(debug_log_state().debug_entry_count, 0);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(UtilDebugLog, RestartLeavesOnlyTheHeaderAndNumbersFromOne) {
  write_file("orvexdb.debug", "1 : old\r\n2 : older\r\n");
  debug_log_state().debug_level = 1;
  debug_log_state().debug_entry_count = 41;
  write_debug_log(-1, "not written");
  EXPECT_TRUE(std::regex_match(log(), header_line)) << log();

  write_debug_log(1, "first");
  write_debug_log(1, "second");
  const std::string text = log();
  const auto header_end = text.find("\r\n") + 2;
  EXPECT_EQ(text.substr(header_end), "1 : first\r\n2 : second\r\n");
  // Only the first entry announces the file.
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Debug started: " + path("orvexdb.debug")});
  EXPECT_EQ(prompt_->shown()[0].buttons, kestrine::prompt::Buttons::Ok);
}

TEST_F(UtilDebugLog, SwitchedOnWithoutRestartAppendsToTheOlderFile) {
  write_file("orvexdb.debug", "7 : from last run\r\n");
  debug_log_state().debug_level = 1;
  write_debug_log(1, "a\r\nb");  // line breaks stay; still one entry
  write_debug_log(1, "caf\xc3\xa9");
  EXPECT_EQ(log(), "7 : from last run\r\n1 : a\r\nb\r\n2 : caf\xe9\r\n");
  EXPECT_EQ(debug_log_state().debug_entry_count, 2);
}

TEST_F(UtilDebugLog, LevelTwoShowsEveryEntry) {
  debug_log_state().debug_level = 2;
  write_debug_log(1, "x");
  write_debug_log(1, "y");
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"Debug started: " + path("orvexdb.debug"),
                                                        "1 : x", "2 : y"}));
}

TEST_F(UtilDebugLog, AFileThatCannotBeWrittenIsAnError) {
  debug_log_state().debug_level = 1;
  debug_log_state().debug_log_path = path("no-such-folder/orvexdb.debug");
  EXPECT_THROW(write_debug_log(1, "x"), std::system_error);
  EXPECT_THROW(write_debug_log(-1, ""), std::system_error);
}

TEST_F(UtilDebugLog, TracedProceduresWriteTheirDepthInDots) {
  debug_log_state().debug_level = 1;
  trace_start("outer");
  trace_start("load_form_arrays_from_currently_selected_node");
  trace_exit("load_form_arrays_from_currently_selected_node", "12 3");
  trace_exit("outer");
  EXPECT_EQ(log(),
            "1 : .start outer\r\n"
            "2 : ..start load_form_arrays_from_currently_selected_node\r\n"
            "3 : ..exit load_form_arrays_from_currently_selected_node 12 3\r\n"
            "4 : .exit outer \r\n");
  EXPECT_EQ(debug_log_state().trace_depth, 0);
}

// The depth comes back to where it was on every way out of a traced scope: a normal
// end, an exception thrown inside, a start line that cannot be written, an exit line
// that cannot be written.
TEST_F(UtilDebugLog, TraceScopeKeepsTheDepthOnEveryWayOut) {
  debug_log_state().debug_level = 1;
  {
    TraceScope outer("outer");
    try {
      TraceScope inner("inner");
      inner.set_totals("7 1");
      EXPECT_EQ(debug_log_state().trace_depth, 2);
      throw std::runtime_error("failed inside");
    } catch (const std::runtime_error&) {
      // The test's own failure: only the scopes' lines matter here.
    }
    EXPECT_EQ(debug_log_state().trace_depth, 1);
  }
  EXPECT_EQ(debug_log_state().trace_depth, 0);
  EXPECT_EQ(log(),
            "1 : .start outer\r\n"
            "2 : ..start inner\r\n"
            "3 : ..exit inner 7 1\r\n"
            "4 : .exit outer \r\n");

  // A log that cannot be written: the start throws and leaves no scope open...
  debug_log_state().debug_log_path = path("no-such-folder/orvexdb.debug");
  EXPECT_THROW(TraceScope failed("unwritable"), std::system_error);
  EXPECT_EQ(debug_log_state().trace_depth, 0);
  // ...and an exit line that cannot be written is lost, never the depth.
  {
    debug_log_state().debug_log_path = path("orvexdb.debug");
    TraceScope scope("goes away");
    debug_log_state().debug_log_path = path("no-such-folder/orvexdb.debug");
  }
  EXPECT_EQ(debug_log_state().trace_depth, 0);
  // With the log off the depth is counted all the same.
  debug_log_state().debug_level = 0;
  {
    TraceScope quiet("quiet");
    EXPECT_EQ(debug_log_state().trace_depth, 1);
  }
  EXPECT_EQ(debug_log_state().trace_depth, 0);
}

TEST_F(UtilDebugLog, StartUpLineNamesVersionAndMinute) {
  const double when = date_value(day_number(2025, 12, 16), (9 * 3600 + 5 * 60 + 59) / 86400.0);
  EXPECT_EQ(start_up_line({5, 8, 0}, when), "Start Orvexdb 5.8.0 16-Dec-2025 09:05");
}

TEST_F(UtilDebugLog, DebugOnTheCommandLineSwitchesTheLogOnAndIsBlankedOut) {
  std::filesystem::current_path(dir_);
  write_file("orvexdb.debug", "old\r\n");
  struct Case {
    std::string line;
    bool own_name;
    int level;
    std::string rest;
  };
  for (const Case& c :
       {Case{"  /data/survey.mdb", true, 0, "  /data/survey.mdb"},
        Case{"debug /data/survey.mdb", true, 1, "/data/survey.mdb"},
        Case{"/data/survey.mdb DeBuG", true, 1, "/data/survey.mdb"},
        // Only the whole word counts: a path holding the letters stays whole.
        Case{"/home/u/debug_runs/s.mdb", true, 0, "/home/u/debug_runs/s.mdb"},
        Case{"/data/DeBuG.mdb", true, 0, "/data/DeBuG.mdb"}, Case{"DEBUG", false, 0, "DEBUG"}}) {
    debug_log_state().debug_level = 0;
    std::string line = c.line;
    debug_at_program_start(line, c.own_name, {5, 8, 0});
    EXPECT_EQ(debug_log_state().debug_level, c.level) << c.line;
    EXPECT_EQ(line, c.rest);
    EXPECT_EQ(debug_log_state().debug_log_path, path("orvexdb.debug"));
  }
  // Both switched-on starts appended their start-up line to the older file, the date
  // with an English month abbreviation.
  EXPECT_TRUE(std::regex_match(
      log(),
      std::regex("old\r\n1 : Start Orvexdb 5\\.8\\.0 \\d\\d-[A-Z][a-z][a-z]-\\d{4} [^\r]+\r\n"
                 "2 : Start Orvexdb 5\\.8\\.0 [^\r]+\r\n")))
      << log();
}

TEST_F(UtilDebugLog, MenuItemRestartsTheLogAndSwitchesItOffAgain) {
  std::filesystem::current_path(dir_);
  write_file("orvexdb.debug", "old\r\n");
  EXPECT_TRUE(debug_menu_clicked({5, 8, 2}));
  EXPECT_EQ(debug_log_state().debug_level, 1);
  EXPECT_FALSE(debug_menu_clicked({5, 8, 2}));
  EXPECT_EQ(debug_log_state().debug_level, 0);

  const std::regex expected(
      "Debug for orvexdb_util_tests started at : [^\r]+\r\n"
      "1 : Start Orvexdb 5\\.8\\.2 \\d\\d-\\w\\w\\w-\\d{4} \\d\\d:\\d\\d\r\n"
      "2 : Locale Decimal: \\.\r\n3 : Locale Comma: ,\r\n4 : Debug Off\r\n");
  EXPECT_TRUE(std::regex_match(log(), expected)) << log();
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"Debug started: " + path("orvexdb.debug"),
                                      "Debug stopped. File is: " + path("orvexdb.debug")}));

  debug_at_program_exit();  // already off: nothing more
  EXPECT_EQ(prompt_->texts().size(), 2u);
}

TEST_F(UtilDebugLog, ExitWithTheLogOnWritesDebugOff) {
  debug_log_state().debug_level = 1;
  debug_at_program_exit();
  EXPECT_EQ(log(), "1 : Debug Off\r\n");
  EXPECT_EQ(debug_log_state().debug_level, 0);
  EXPECT_EQ(prompt_->texts().back(), "Debug stopped. File is: " + path("orvexdb.debug"));
}

TEST_F(UtilDebugLog, LocaleSeparatorsFollowTheLocale) {
  EXPECT_EQ(locale_decimal_separator(), '.');
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(locale_decimal_separator(), ',');
  EXPECT_EQ(decimal_counterpart(','), '.');
}

}  // namespace
