// The header scan of column files: the marker line, the line label, the column names and
// sample row, what a choice in the import window keeps, and how a failure ends the scan.
#include "column_header_test_support.h"
#include "db/readings/array_types.h"

#include "import/driver/reader_table.h"
#include "import/readers/columns/column_files.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/dump/dump_reader_state.h"

namespace orvex::import::testing {
namespace {

using ColumnHeaderScanTest = ColumnHeaderTest;

std::string repeated_lines(int32_t count, const std::string& text) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) out += text + "\r\n";
  return out;
}

TEST_F(ColumnHeaderScanTest, MarkerLines) {
  struct Case {
    const char* what;
    std::string file;
    const char* message;
    const char* tx_line;
  } cases[] = {
      {"marker on the last line", "comment\nX Y\nLINE 100N", kNoHeaderLineFound, ""},
      {"lower case line", "note\nline 1000n\nX Y\n1 2\n", "", "1000N"},
      {"line with a colon", "LINE: L200S\nX Y\n1 2\n", "", "200S"},
      {"no marker at all", "1 2 3\n4 5 6\n", kNoHeaderLineFound, ""},
  };
  for (const Case& c : cases) {
    reset_import_state();
    import_window_state().text_pane.clear();
    const ReaderCall call = scan(c.file);
    EXPECT_EQ(call.error_text, c.message) << c.what;
    EXPECT_EQ(import_state().import_tx_dipole.Line, c.tx_line) << c.what;
    if (*c.message != 0) {
      EXPECT_EQ(pane(), std::string(c.message) + "\r\n") << c.what;
    }
  }
}

// Lines 1 to 32 of the search are kept; a UNITS marker on line 40 finds its array on
// line 3 but not the delay and widths of lines 33 to 39.
TEST_F(ColumnHeaderScanTest, MarkerOnLine40KeepsOnlyTheFirst32Lines) {
  const std::string file = "note\nnote\nARRAY: POLE-POLE\n" + repeated_lines(29, "note") +
                           "Mx Delay: 40ms\nTimes: 20 20\n" + repeated_lines(5, "note") +
                           "UNITS: m\n100N\nX Y VP\n1 2 3\n";
  const ReaderCall call = scan(file);
  EXPECT_EQ(call.error_text, "");
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Pole-Pole");
  EXPECT_EQ(windows().NumWindows, 0);
  EXPECT_EQ(windows().FirstDelay, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "VP"}));
  EXPECT_EQ(samples(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ColumnHeaderScanTest, AtMost256ColumnNames) {
  std::string header, row;
  for (int32_t i = 1; i <= 300; ++i) {
    header += " C" + std::to_string(i);
    row += " " + std::to_string(i);
  }
  const ReaderCall call = scan("LINE 100N\n" + header + "\n" + row + "\n");
  EXPECT_EQ(call.error_text, "");
  ASSERT_EQ(import_state().column_mapping.column_count, 256);
  EXPECT_EQ(names().back(), "C256");
  EXPECT_EQ(samples().back(), "256");
}

TEST_F(ColumnHeaderScanTest, HeaderLineLabels) {
  struct Case {
    const char* text;
    const char* label;
    const char* rest;
  } cases[] = {
      {"L100N X", "100N", "X"}, {"ABC", "", ""}, {"7", "7N", ""}, {"  1000N  ", "1000N", ""}};
  for (const Case& c : cases) {
    reset_import_state();
    std::string text = c.text;
    set_header_line_label(text);
    EXPECT_EQ(import_state().import_tx_dipole.Line, c.label) << c.text;
    EXPECT_EQ(import_state().import_rx_dipole.Line, c.label) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  // A line the import window gave stays.
  reset_import_state();
  ImportDipole& tx = import_state().import_tx_dipole;
  tx.LineFixed = -1;
  tx.Line = "50E";
  std::string text = "L100N";
  set_header_line_label(text);
  EXPECT_EQ(tx.Line, "50E");
}

TEST_F(ColumnHeaderScanTest, EventNoNamesAndSampleRow) {
  const ReaderCall call =
      scan("\"Event No\", \"Line\" ,\"Vp\",\"Mx\"\r\n 12, 100N , 3.5,7\r\n13,100N,4,8\r\n");
  EXPECT_EQ(call.error_text, "");
  EXPECT_TRUE(import_state().column_header_flags.event_no_file);
  EXPECT_EQ(names(), (std::vector<std::string>{"EVENT NO", "LINE", "VP", "MX"}));
  EXPECT_EQ(samples(), (std::vector<std::string>{"12", "100N", "3.5", "7"}));
  const ColumnMapping& m = import_state().column_mapping;
  EXPECT_EQ(m.column_scale[3], 1000.0f);
  EXPECT_EQ(m.column_scale[4], 1.0f);
}

TEST_F(ColumnHeaderScanTest, ArrayChosenInTheWindowStays) {
  ImportOptions& o = import_options();
  o.import_survey_type = db::code(db::SurveyType::PoleDipole);
  o.import_array_name = "Pole-Dipole";
  scan("ARRAY: DIPOLE-DIPOLE\nUNITS: m\n100N\nX Y\n1 2\n");
  EXPECT_EQ(o.import_survey_type, db::code(db::SurveyType::PoleDipole));
  EXPECT_EQ(o.import_array_name, "Pole-Dipole");
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Pole-Dipole");
}

// The array names of a header are matched without regard to letter case: a LINE header
// is read upper-cased, and "POLE-POLE" is Pole-Pole, not the default Dipole-Dipole.
TEST_F(ColumnHeaderScanTest, ArrayNamesInAnyLetterCase) {
  struct Case {
    std::string file;
    db::SurveyType array;
  } cases[] = {
      {"LINE 100N ARRAY=POLE-POLE\nX Y\n1 2\n", db::SurveyType::PolePole},
      {"LINE 100N ARRAY=pole-dipole\nX Y\n1 2\n", db::SurveyType::PoleDipole},
      {"LINE 100N ARRAY=DIPOLE-POLE DIPOLE=25\nX Y\n1 2\n", db::SurveyType::DipolePole},
      {"LINE 100N ARRAY=DIPOLE-DIPOLE\nX Y\n1 2\n", db::SurveyType::DipoleDipole},
      {"LINE 100N ARRAY=PLDP\nX Y\n1 2\n", db::SurveyType::PoleDipole},
      {"LINE 100N ARRAY=GRADIENT ARRAY\nX Y\n1 2\n", db::SurveyType::GradientArray},
      {"\\\\ TDIP\n$Survey.Array=POLE-POLE\n$Survey.ASPACE=25\n"
       "$TWCFG(1).TWinStart=10,20\n$TWCFG(1).TWinEnd=90,40\nX Y\n1 2\n",
       db::SurveyType::PolePole},
      {"SMARTem file\nSMARTEM24 LINE: 100N CONFIG=pole-dipole\nX Y\nStart=40,58\nEnd=64,100\n1 2\n",
       db::SurveyType::PoleDipole},
  };
  for (const Case& c : cases) {
    reset_import_state();
    reset_import_options();
    db::current_reading() = db::ReadingWithTexts{};
    const ReaderCall call = scan(c.file);
    EXPECT_EQ(call.error_text, "") << c.file;
    EXPECT_EQ(import_options().import_survey_type, db::code(c.array)) << c.file;
    EXPECT_EQ(import_options().import_array_name, db::array_type_name(db::code(c.array))) << c.file;
  }
}

TEST_F(ColumnHeaderScanTest, RescanKeepsTheFirstScansArray) {
  scan("LINE 100N ARRAY=PLPL\nX Y\n1 2\n");
  EXPECT_EQ(import_options().import_survey_type, db::code(db::SurveyType::PolePole));
  const ReaderCall call = scan("X Y\n3 4\n", kScan, "LINE 200N ARRAY=PLDP");
  EXPECT_EQ(call.error_text, "");
  EXPECT_EQ(import_options().import_survey_type, db::code(db::SurveyType::PolePole));
  EXPECT_EQ(import_state().import_tx_dipole.Line, "200N");
  EXPECT_EQ(samples(), (std::vector<std::string>{"3", "4"}));
  // The window range is never taken from the columns.
  EXPECT_EQ(mapped_flags, (std::vector<int32_t>{0, 0}));
}

TEST_F(ColumnHeaderScanTest, FixedElectrodesFromALineHeader) {
  struct Case {
    const char* what;
    double given_station;
    double station, line;
  } cases[] = {
      {"from the header", -99999, 300, 400},
      {"given in the window", 55, 55, -99999},
  };
  for (const Case& c : cases) {
    reset_import_state();
    reset_import_options();
    ImportOptions& o = import_options();
    o.import_survey_type = db::code(db::SurveyType::PoleDipole);
    o.import_array_name = "Pole-Dipole";
    o.import_fixed_tx_station = c.given_station;
    scan("LINE 100N T2X: 300 T2Y: 400\nX Y\n1 2\n");
    EXPECT_EQ(o.import_fixed_tx_station, c.station) << c.what;
    EXPECT_EQ(o.import_fixed_tx_line, c.line) << c.what;
  }
}

// A LINE header without a key keeps the value the import has, instead of reading one
// from wherever the key would have stood.
TEST_F(ColumnHeaderScanTest, LineHeaderSpacing) {
  struct Case {
    const char* marker;
    float spacing_before;
    const char* message;
    float spacing;
  } cases[] = {
      {"LINE 1000N", 0, "", 0},
      {"LINE 100", 10, "", 10},
      {"LINE 12345", 0, "", 0},
      {"LINE 100N DIPOLE 25", 0, "", 25},
      {"LINE 100N DIPOLE 25", 10, "", 10},
      {"LINE 100N DIPOLE UNITS", 10, "", 0},
      {"LINE 100N DIPOLE=abc", 0, "A Spacing is invalid : ABC", 0},
      {"LINE 100N DIPOLE:-5", 0, "A Spacing is not positive : -5", 0},
      // The ARRAY item names the array; its value is no DIPOLE key.
      {"LINE 100N ARRAY=DIPOLE-DIPOLE", 0, "", 0},
      {"LINE 100N ARRAY=DIPOLE-DIPOLE DIPOLE=25", 0, "", 25},
      {"LINE 100N ARRAY: POLE-DIPOLE DIPOLE 30", 0, "", 30},
      {"LINE 100N DIPOLE=40 ARRAY=DIPOLE-POLE", 0, "", 40},
      // A line no single holds gives no label ("InfN"): the header cannot be decoded.
      {"LINE 1e300 DIPOLE=40", 0, "Error decoding GEOSOFT header definitions", 0},
      {"LINE 100N OFFSETDEPTH: 2.5", 0, "", 0},
  };
  for (const Case& c : cases) {
    reset_import_state();
    import_state().survey_a_spacing = c.spacing_before;
    const ReaderCall call = scan(std::string(c.marker) + "\nX Y\n1 2\n");
    EXPECT_EQ(call.error_text, c.message) << c.marker;
    EXPECT_EQ(import_state().survey_a_spacing, c.spacing) << c.marker;
    if (*c.message == 0) {
      EXPECT_EQ(db::current_reading().Dipole, c.spacing) << c.marker;
    }
  }
  EXPECT_EQ(import_state().column_header_values.import_offset_depth, 2.5f);
}

// A value that cannot be decoded ends the scan with the one message; what was set
// before stays. The import reports it itself; a rescan inside the data shows it.
TEST_F(ColumnHeaderScanTest, DecodingFailure) {
  const std::string file =
      "\\\\ TDIP\n$Survey.ASPACE=25\n$TWCFG(1).TWinStart=10\n$TWCFG(1).TWinEnd=90\nX Y\n1 2\n";
  dump_reader_state().import_listing_text = "pending\r\n";
  ReaderCall call = scan(file);
  EXPECT_EQ(call.error_text, "Error decoding GEOSOFT header definitions");
  EXPECT_EQ(import_state().survey_a_spacing, 25.0f);
  EXPECT_EQ(pane(), "pending\r\nError decoding GEOSOFT header definitions\r\n");
  EXPECT_TRUE(prompt_->texts().empty());

  import_window_state().text_pane.clear();
  call = scan("NUMTIMES=2\nS=40,60\nE=40,40\nX Y\n1 2\n", kScan, "LINE 100N");
  EXPECT_EQ(call.error_text, "Error decoding GEOSOFT header definitions");
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Error decoding GEOSOFT header definitions"});
  EXPECT_EQ(pane(), "Error decoding GEOSOFT header definitions\r\n");
}

// Through the column file reader as the import calls it: a header it cannot decode is
// said once, and a names-only read stops after the header.
TEST_F(ColumnHeaderScanTest, ColumnFileReaderRunsTheScan) {
  const ReaderFunction read =
      column_file_reader({[this](ReaderCall& call) { scan_data_file_header(call, mapping_); },
                          column_file_steps().read_data});
  std::istringstream bad("\\\\ TDIP\n$TWCFG(1).TWinStart=10\n$TWCFG(1).TWinEnd=90\n");
  ReaderCall call;
  call.action = kScan;
  call.file = &bad;
  read(call);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Error decoding GEOSOFT header definitions"});

  std::istringstream good("LINE 100N\nX Y VP\n1 2 3\n");
  call = ReaderCall{};
  call.action = kReadNamesOnly;
  call.file = &good;
  read(call);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "VP"}));
}

TEST_F(ColumnHeaderScanTest, MappingFailureSetsTheStatus) {
  mapping_.check_required_columns = [](int32_t&) { return std::string("The X column is missing"); };
  const ReaderCall call = scan("LINE 100N\nA B\n1 2\n");
  EXPECT_EQ(call.error_text, "The X column is missing");
  EXPECT_EQ(call.status, -1);
  // An import keeps its pending listing for the reader; the message still goes out.
  dump_reader_state().import_listing_text = "rows\r\n";
  import_window_state().text_pane.clear();
  scan("LINE 100N\nA B\n1 2\n", kImport);
  EXPECT_EQ(pane(), "The X column is missing\r\n");
  EXPECT_EQ(dump_reader_state().import_listing_text, "rows\r\n");
}

TEST_F(ColumnHeaderScanTest, NextNonCommentLine) {
  std::istringstream in("\r\n   \r\n# note\r\n/ note\r\n\\ note\r\n  DATA 1\r\nlast\r\n");
  int32_t counter = 0;
  EXPECT_EQ(read_next_noncomment_line(in, counter), "  DATA 1");
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(read_next_noncomment_line(in, counter), "last");
  EXPECT_EQ(read_next_noncomment_line(in, counter), "");
  EXPECT_EQ(counter, 7);
}

TEST_F(ColumnHeaderScanTest, TxColumnHeaderOfCsemFiles) {
  struct Case {
    const char* text;
    const char* fixed;
  } cases[] = {
      {"Date Time TX_ALT TX_CURRENT RX_1",
       "DATE      READING_TIME UNIXTime  TX_ALT TX_CURRENT RX_1"},
      {"TX_ALT", "DATE      READING_TIME UNIXTime  TX_ALT"},
      {"A B C", "A B C"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    fix_tx_column_header(text);
    EXPECT_EQ(text, c.fixed) << c.text;
  }
}

TEST_F(ColumnHeaderScanTest, PaneStartsAfreshPastItsLimit) {
  import_window_state().text_pane = std::string(256001, 'x');
  write_status_line("new\r\n");
  EXPECT_EQ(pane(), "new\r\n");
  import_window_state().text_pane = std::string(256000, 'x');
  write_status_line("more");
  EXPECT_EQ(pane().size(), 256004u);
}

}  // namespace
}  // namespace orvex::import::testing
