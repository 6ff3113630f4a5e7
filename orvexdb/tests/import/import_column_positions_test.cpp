// Every mapped column of a column file reads the value of its own position in the row,
// whatever columns are ignored before it and whether the names hold blanks: the
// instrument's own CSV export, and small files that ignore columns at the start, in the
// middle and at the end.
#include "column_data_reader_test_support.h"

#include "support/test_data.h"
#include "base/plain_numbers.h"

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <tuple>

namespace orvex::import::testing {
namespace {

std::string file_text(const std::string& relative) {
  std::ifstream in(kestrine::testing::testdata(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The CSV's own rows, split at its commas.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

size_t column_named(const std::vector<std::string>& header, const std::string& name) {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

class ColumnPositionsTest : public ColumnDataReaderTest {};

// The export names its columns "xA (m)", "Rho (Ohm.m)": no alias is such a name, so the
// file is refused naming them, and no value lands in another column's field.
TEST_F(ColumnPositionsTest, InstrumentCsvExportIsRefusedNamingWhatMatchedNothing) {
  const std::string text = "LINE 1\n" + file_text("resipy-examples/syscal-bin.csv");
  const ReaderCall call = scan_only(text, kScan);
  EXPECT_EQ(call.status, -1);
  EXPECT_TRUE(
      scan_message_.starts_with("No C1 column has been located\r\n"
                                "Columns whose names match no database field: 1 \"\", "
                                "3 \"xA (m)\", 4 \"xB (m)\", 5 \"xM (m)\", 6 \"xN (m)\", "
                                "7 \"Rho (Ohm.m)\""))
      << scan_message_;
  const ColumnMapping& m = import_state().column_mapping;
  EXPECT_EQ(m.column_names[2], "El-array");
  EXPECT_EQ(m.column_names[11], "IAB (mA)");
  EXPECT_EQ(m.column_samples[2], "Mixed / non conventional");
  EXPECT_EQ(m.column_samples[11], "41.906");
  for (int32_t i = 1; i <= m.column_count; ++i) {
    const ColumnFieldCode code = m.column_field_code[static_cast<size_t>(i)];
    // El-array, Stack and Date are the only names that are aliases.
    if (code != 0) {
      EXPECT_TRUE(m.column_names[i] == "El-array" || m.column_names[i] == "Stack" ||
                  m.column_names[i] == "Date")
          << i << " " << m.column_names[i] << " " << code;
    }
  }
}

// Mapped by the user's own definitions, every row of the export reads its electrodes,
// Rho, Vp and I from their own columns.
TEST_F(ColumnPositionsTest, InstrumentCsvExportMappedByDefinitionsMatchesTheCsv) {
  const std::string csv = file_text("resipy-examples/syscal-bin.csv");
  const std::vector<std::vector<std::string>> rows = csv_rows(csv);
  ASSERT_EQ(rows.size(), 69u);
  const std::vector<std::string>& header = rows[0];
  const struct {
    const char* name;
    ColumnFieldCode code;
  } definitions[] = {{"xA (m)", 11},     {"xB (m)", 21},  {"xM (m)", 31},  {"xN (m)", 41},
                     {"Rho (Ohm.m)", 3}, {"VMN (mV)", 7}, {"IAB (mA)", 5}, {"SP (mV)", 4}};
  UserColumnDefinitions& user = import_state().user_columns;
  user.user_name_count = static_cast<int32_t>(header.size());
  for (const auto& d : definitions) user.user_field_code[column_named(header, d.name) + 1] = d.code;
  import_options().import_use_name_lookup = -1;

  const ReaderCall call = read("LINE 1\n" + csv, kImport);
  ASSERT_EQ(scan_message_, "");
  EXPECT_EQ(call.status, 0) << pane();
  EXPECT_EQ(call.refused_rows, 0) << pane();
  ASSERT_EQ(stored_.size(), 68u) << pane();
  const auto value = [&](size_t row, const char* name) {
    return kestrine::base::read_plain_number(rows[row][column_named(header, name)]).value();
  };
  for (size_t k = 0; k < stored_.size(); ++k) {
    const db::ReadingWithTexts& r = stored_[k].reading;
    const size_t row = k + 1;
    const std::string what = "row " + std::to_string(row);
    EXPECT_DOUBLE_EQ(r.C1, value(row, "xA (m)")) << what;
    EXPECT_DOUBLE_EQ(r.C2, value(row, "xB (m)")) << what;
    EXPECT_DOUBLE_EQ(r.P1, value(row, "xM (m)")) << what;
    EXPECT_DOUBLE_EQ(r.P2, value(row, "xN (m)")) << what;
    // The geometry set-up works the resistivity out again from Vp, I and the electrodes
    // (the export gives Rho to two decimals from unrounded voltages).
    const double a = value(row, "xA (m)"), b = value(row, "xB (m)");
    const double m = value(row, "xM (m)"), n = value(row, "xN (m)");
    const double g =
        1 / std::fabs(a - m) - 1 / std::fabs(a - n) - 1 / std::fabs(b - m) + 1 / std::fabs(b - n);
    const double rho = 2 * std::numbers::pi / std::fabs(g) * value(row, "VMN (mV)") /
                       double(float(value(row, "IAB (mA)")));
    EXPECT_NEAR(r.ApparentResistivity, rho, 1e-6 * rho) << what;  // Vp passes a single
    EXPECT_NEAR(r.ApparentResistivity, value(row, "Rho (Ohm.m)"), 0.005 + 0.005 * rho) << what;
    EXPECT_NEAR(r.PrimaryVoltage, value(row, "VMN (mV)"), 1e-4) << what;
    // The current is kept in single precision.
    EXPECT_FLOAT_EQ(r.TransmitterCurrent, float(value(row, "IAB (mA)"))) << what;
    EXPECT_DOUBLE_EQ(r.SelfPotential, value(row, "SP (mV)")) << what;
    EXPECT_EQ(r.TxLine, "1N") << what;
  }
}

struct IgnoredColumnsCase {
  const char* what;
  const char* names;
  const char* row;
};

// Each row holds C1 0, C2 50, P1 100, P2 150, Vp 12.5, I 1.2 and Mx 5 among columns no
// alias knows (9 and "junk"), blank- or comma-separated, with names that hold blanks.
TEST_F(ColumnPositionsTest, IgnoredColumnsShiftNoOtherColumn) {
  const IgnoredColumnsCase cases[] = {
      {"ignored at the start", "JUNK C1 C2 P1 P2 VP I MX", "9 0 50 100 150 12.5 1.2 5"},
      {"ignored in the middle", "C1 C2 JUNK P1 P2 VP I MX", "0 50 9 100 150 12.5 1.2 5"},
      {"ignored at the end", "C1 C2 P1 P2 VP I MX JUNK OTHER", "0 50 100 150 12.5 1.2 5 9 9"},
      {"commas, an unnamed first column", ",C1,C2,P1,P2,VP,I,MX", ",0,50,100,150,12.5,1.2,5"},
      {"commas, names with blanks at the start", "Note (text),Tx1 Line,C1,C2,P1,P2,VP,I,MX",
       "a b c,100,0,50,100,150,12.5,1.2,5"},
      {"commas, names with blanks in the middle", "C1,C2,Dev. Rho (%),P1,P2,VP,I,MX",
       "0,50,5.68,100,150,12.5,1.2,5"},
      {"commas, names with blanks at the end", "C1,C2,P1,P2,VP,I,MX,Tx Temp. (C),Rx-Bat (V)",
       "0,50,100,150,12.5,1.2,5,25.5,12.41"},
      {"commas and blanks around them", " C1 , C2 , P1 , P2 , VP , I , MX , Date time",
       " 0 , 50 , 100 , 150 , 12.5 , 1.2 , 5 , 8/2/2022 10:19:18 AM"},
  };
  for (const IgnoredColumnsCase& c : cases) {
    for (int32_t action : {kImport, kScan}) {
      fresh_reader_state();
      stored_.clear();
      const std::string file = std::string("LINE 100N DIPOLE=50\n") + c.names + "\n" + c.row + "\n";
      const ReaderCall call = read(file, action);
      ASSERT_EQ(scan_message_, "") << c.what;
      EXPECT_EQ(call.reading_counter, 1) << c.what << "\n" << pane();
      if (action != kImport) continue;
      ASSERT_EQ(stored_.size(), 1u) << c.what;
      const db::ReadingWithTexts& r = stored_[0].reading;
      EXPECT_DOUBLE_EQ(r.C1, 0) << c.what;
      EXPECT_DOUBLE_EQ(r.C2, 50) << c.what;
      EXPECT_DOUBLE_EQ(r.P1, 100) << c.what;
      EXPECT_DOUBLE_EQ(r.P2, 150) << c.what;
      EXPECT_NEAR(r.PrimaryVoltage, 12.5, 1e-6) << c.what;
      EXPECT_NEAR(r.TransmitterCurrent, 1.2, 1e-6) << c.what;
      EXPECT_DOUBLE_EQ(r.Mx, 5) << c.what;
      EXPECT_EQ(r.TxLine, "100N") << c.what;
    }
  }
}

// A value that is not finite once scaled, or a position no line label can be written
// from, refuses its row with the row's line and the column, in every action; the rows
// around it are read.
TEST_F(ColumnPositionsTest, ValuesThatAreNotFiniteRefuseTheirRow) {
  const std::string lines = "C1_LINE C1 C2 P1 P2 VP I MX";
  const std::string line_row = "100 0 50 100 150 12.5 1.2 5";
  struct Case {
    const char* what;
    std::string names;
    std::string good_row;
    const char* bad_row;
    const char* refusal;
  } cases[] = {
      {"a current beyond a single", lines, line_row, "100 0 50 100 150 12.5 1e308 5",
       "Line 4 refused: column 7 (I) holds 1e308, which is not a finite number once scaled"},
      {"a voltage beyond a single", lines, line_row, "100 0 50 100 150 1e39 1.2 5",
       "Line 4 refused: column 6 (VP) holds 1e39, which is not a finite number once scaled"},
      // The one window column gives the file one window, which the chargeability fills.
      {"a chargeability filling the one window", lines + " IP1", line_row + " 4",
       "100 0 50 100 150 12.5 1.2 1e300 *",
       "Line 4 refused: column 8 (MX) holds 1e300, which is not a finite number once scaled"},
      {"a line beyond a single", lines, line_row, "1e300 0 50 100 150 12.5 1.2 5",
       "Line 4 refused: column 1 (C1_LINE) holds 1e300, which gives no line number"},
      {"a coordinate beyond a whole number", "C1X C1Y C2X C2Y P1X P1Y P2X P2Y VP I MX",
       "0 100 50 100 100 100 150 100 12.5 1.2 5", "0 1e308 50 100 100 100 150 100 12.5 1.2 5",
       "Line 4 refused: column 2 (C1Y) holds 1e308, which gives no line label"},
      {"a date no day number holds", lines + " DATE", line_row + " 44927",
       "100 0 50 100 150 12.5 1.2 5 1e300",
       "Line 4 refused: column 9 (DATE) holds 1e300, which is not a date"},
  };
  for (const Case& c : cases) {
    for (int32_t action : {kImport, kScan}) {
      fresh_reader_state();
      stored_.clear();
      const std::string file = "LINE 100N DIPOLE=50\n" + c.names + "\n" + c.good_row + "\n" +
                               c.bad_row + "\n" + c.good_row + "\n";
      const ReaderCall call = read(file, action);
      ASSERT_EQ(scan_message_, "") << c.what;
      EXPECT_EQ(call.status, 0) << c.what;
      EXPECT_EQ(call.reading_counter, 2) << c.what << "\n" << pane();
      EXPECT_EQ(call.refused_rows, 1) << c.what;
      EXPECT_NE(pane().find(std::string(c.refusal) + "\r\n"), std::string::npos) << c.what << "\n"
                                                                                 << pane();
      if (action != kImport) continue;
      ASSERT_EQ(stored_.size(), 2u) << c.what;
      for (const StoredColumnReading& s : stored_) {
        EXPECT_TRUE(std::isfinite(s.reading.TransmitterCurrent)) << c.what;
        EXPECT_TRUE(std::isfinite(s.reading.PrimaryVoltage)) << c.what;
        EXPECT_EQ(s.reading.TxLine.find("Inf"), std::string::npos) << c.what;
      }
    }
  }
}

// A value the file meant but that reads as no number is named with its column and
// refuses its row, counted in the summary: a decimal comma in a file of blanks keeps its
// row's columns apart, and is never taken for another column's value or for a missing
// one. Markers and numbers that mean "missing" stay missing.
TEST_F(ColumnPositionsTest, ValuesThatAreNoNumberRefuseTheirRowNamingTheirColumn) {
  const std::string names = "C1 C2 P1 P2 VP I MX";
  const std::string good_row = "0 50 100 150 12.5 1.2 5";
  struct Case {
    const char* what;
    const char* bad_row;
    const char* refusal;  // "" when the row is stored
  } cases[] = {
      {"decimal commas in a file of blanks", "0 50 100 150 12,5 1,2 5",
       "Line 4 refused: column 5 (VP) holds 12,5, which is not a number"},
      {"a current run into its unit", "0 50 100 150 12.5 1.2A 5",
       "Line 4 refused: column 6 (I) holds 1.2A, which is not a number"},
      {"a position with two points", "0 50 100.0.0 150 12.5 1.2 5",
       "Line 4 refused: column 3 (P1) holds 100.0.0, which is not a number"},
      {"a missing marker", "0 50 100 150 12.5 1.2 *", ""},
      {"the missing number", "0 50 100 150 12.5 1.2 -999", ""},
      {"a word", "0 50 100 150 12.5 1.2 NA", ""},
  };
  for (const Case& c : cases) {
    fresh_reader_state();
    stored_.clear();
    const std::string file = "LINE 100N DIPOLE=50\n" + names + "\n" + good_row + "\n" + c.bad_row +
                             "\n" + good_row + "\n";
    const ReaderCall call = read(file, kImport);
    ASSERT_EQ(scan_message_, "") << c.what;
    const bool refused = *c.refusal != '\0';
    EXPECT_EQ(call.reading_counter, refused ? 2 : 3) << c.what << "\n" << pane();
    EXPECT_EQ(call.refused_rows, refused ? 1 : 0) << c.what << "\n" << pane();
    if (refused) {
      EXPECT_NE(pane().find(std::string(c.refusal) + "\r\n"), std::string::npos) << c.what << "\n"
                                                                                 << pane();
    }
    for (const StoredColumnReading& s : stored_) EXPECT_FLOAT_EQ(s.reading.P1, 100) << c.what;
  }
}

// The electrodes of a row as the reader hands them to the store: X, Y and Z of C1, C2,
// P1 and P2.
using HandedPositions = std::array<std::array<double, 3>, 4>;

// The definitions the import window offers for a Prosys III export with global
// coordinates: each electrode's global x, y and z, the resistivity, Vp, current and date.
void define_prosys_global_positions(const std::vector<std::string>& header) {
  const struct {
    const char* name;
    ColumnFieldCode code;
  } definitions[] = {
      {"Global xA (m)", 12}, {"Global xB (m)", 22}, {"Global xM (m)", 32}, {"Global xN (m)", 42},
      {"Global yA (m)", 13}, {"Global yB (m)", 23}, {"Global yM (m)", 33}, {"Global yN (m)", 43},
      {"Global zA (m)", 14}, {"Global zB (m)", 24}, {"Global zM (m)", 34}, {"Global zN (m)", 44},
      {"Rho (Ohm.m)", 3},    {"VMN (mV)", 7},       {"IAB (mA)", 5},       {"Date", 55}};
  UserColumnDefinitions& user = import_state().user_columns;
  user.user_name_count = static_cast<int32_t>(header.size());
  for (const auto& d : definitions) user.user_field_code[column_named(header, d.name) + 1] = d.code;
  import_options().import_use_name_lookup = -1;
}

class ColumnPositions3dTest : public ColumnPositionsTest {
 protected:
  void SetUp() override {
    ColumnPositionsTest::SetUp();
    // The positions in the import dipoles when each reading is handed on.
    sinks_.store_reading = [this](int32_t&, int16_t add_new, int16_t window_messages,
                                  db::ReadingWithTexts& r, int32_t& status) {
      stored_.push_back({r, add_new, window_messages});
      const ImportElectrodes e = import_electrodes();
      HandedPositions p;
      const ImportElectrode* electrodes[] = {&e.c1, &e.c2, &e.p1, &e.p2};
      for (std::size_t i = 0; i < 4; ++i)
        p[i] = {electrodes[i]->X, electrodes[i]->Y, electrodes[i]->Z};
      handed_.push_back(p);
      status = 0;
    };
  }
  // Reads the file with the definitions and checks every reading against its row: each
  // electrode where the file puts it, and the file's resistivity (to the rounding of the
  // Vp and current it gives).
  void expect_file_positions_and_resistivity(const std::string& csv, std::size_t rows) {
    const std::vector<std::vector<std::string>> file = csv_rows(csv);
    ASSERT_EQ(file.size(), rows + 1);
    const std::vector<std::string>& header = file[0];
    define_prosys_global_positions(header);
    const ReaderCall call = read("LINE 1\n" + csv, kImport);
    ASSERT_EQ(scan_message_, "");
    EXPECT_EQ(call.status, 0) << pane();
    ASSERT_EQ(stored_.size(), rows) << pane();
    const auto value = [&](std::size_t row, const std::string& name) {
      return kestrine::base::read_plain_number(file[row][column_named(header, name)]).value();
    };
    for (std::size_t k = 0; k < rows; ++k) {
      SCOPED_TRACE("row " + std::to_string(k + 1));
      const db::ReadingWithTexts& r = stored_[k].reading;
      const auto file_position = [&](char electrode) {
        std::array<double, 3> p;
        for (std::size_t c = 0; c < 3; ++c)
          p[c] = value(k + 1, std::string("Global ") + "xyz"[c] + electrode + " (m)");
        return p;
      };
      // Each dipole is stored with its first electrode at the lower station, its Vp
      // reversed where that turns it round.
      int32_t turned = 0;
      for (const auto& [first, second, stored_first] :
           {std::tuple{'A', 'B', std::size_t(0)}, std::tuple{'M', 'N', std::size_t(2)}}) {
        const bool as_given = handed_[k][stored_first] == file_position(first);
        turned += as_given ? 0 : 1;
        EXPECT_EQ(handed_[k][stored_first], file_position(as_given ? first : second)) << first;
        EXPECT_EQ(handed_[k][stored_first + 1], file_position(as_given ? second : first)) << second;
      }
      EXPECT_NEAR(r.PrimaryVoltage, (turned % 2 ? -1 : 1) * value(k + 1, "VMN (mV)"), 1e-3);
      const double rho = value(k + 1, "Rho (Ohm.m)");
      EXPECT_NEAR(r.ApparentResistivity, rho, 0.005 + 0.002 * rho);
      EXPECT_EQ(r.UseRes, -1);
    }
    // Stations 0.07 and 0.15 of the line hold electrodes at many depths: none is a station
    // position, and the pane says so.
    EXPECT_TRUE(stations_.empty()) << stations_.size();
    EXPECT_NE(pane().find("2 stations of the file hold electrodes at more than one position"),
              std::string::npos)
        << pane();
  }
  std::vector<HandedPositions> handed_;
};

// A Prosys III cross-borehole export whose definitions name the global x, y and z of each
// electrode: every electrode reaches the store where the file puts it, and the geometric
// factor formed from those positions in three dimensions gives the file's resistivity.
TEST_F(ColumnPositions3dTest, BoreholeExportKeepsEveryPositionAndTheFilesResistivity) {
  std::string csv =
      ",El-array,xA (m),xB (m),xM (m),xN (m),Global xA (m),Global xB (m),Global xM (m),"
      "Global xN (m),Rho (Ohm.m),Dev. Rho (%),VMN (mV),IAB (mA),Coef. k (m),Global yA (m),"
      "Global yB (m),Global yM (m),Global yN (m),zA (m),zB (m),zM (m),zN (m),Global zA (m),"
      "Global zB (m),Global zM (m),Global zN (m),Date\n";
  const char* const rows[] = {
      "0.07,0.15,0.07,0.15,50.81,0.99,336.935,0.550,0.08,0,0,0,0,-0.02,-0.02,-0.04,-0.04",
      "0.07,0.15,0.15,0.07,51.46,1.02,-232.872,0.550,-0.12,0,0,0,0,-0.02,-0.02,-0.04,-0.06",
      "0.07,0.15,0.07,0.15,58.37,0.36,145.607,0.567,0.23,0,0,0,0,-0.02,-0.02,-0.06,-0.06",
      "0.15,0.07,0.07,0.15,58.33,0.55,-264.634,0.551,-0.12,0,0,0,0,-0.22,-0.24,-0.20,-0.20"};
  for (const char* row : rows) {
    // The local and global x and z are the same in a hole survey.
    const std::vector<std::vector<std::string>> v = csv_rows(std::string(row) + "\n");
    const std::vector<std::string>& f = v[0];
    std::string line = ",Hole surf.";
    for (std::size_t i = 0; i < 4; ++i) line += "," + f[i];
    for (std::size_t i = 0; i < 4; ++i) line += "," + f[i];
    for (std::size_t i = 4; i < 13; ++i) line += "," + f[i];
    for (std::size_t i = 13; i < 17; ++i) line += "," + f[i];
    for (std::size_t i = 13; i < 17; ++i) line += "," + f[i];
    csv += line + ",11/19/2021 3:34:59 PM\n";
  }
  expect_file_positions_and_resistivity(csv, 4);
}

// The real export: all 206 readings.
TEST_F(ColumnPositions3dTest, RealBoreholeExportKeepsEveryPositionAndTheFilesResistivity) {
  expect_file_positions_and_resistivity(file_text("resipy-examples/xbh_prosys3.csv"), 206);
}

}  // namespace
}  // namespace orvex::import::testing
