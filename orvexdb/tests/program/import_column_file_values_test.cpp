// What a column file gives reaches the survey as the file gives it: a current of 0 stays
// unmeasured, the instrument's total chargeability stays its own whatever window set the
// import was given, windows carried on every row come from the file, and each reason a
// reading is stored with its resistivity off has its own line in the summary; electrodes
// placed in holes keep, when recalculated, the factor the import formed.
#include "../support/real_import_test_support.h"
#include "../support/node_commands_test_support.h"

#include "commands/node_recalculation.h"
#include "db/survey_recordsets.h"
#include "db/readings/reading_data_blob.h"
#include "processing/window_sets/time_window_set.h"
#include "util/dates/day_count.h"
#include "base/number_format.h"
#include "base/plain_numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using kestrine::dao::Value;

// The fields of one line of a delimited text, numbers read in the C locale.
std::vector<double> numbers_of(const std::string& line, char delimiter, std::size_t from) {
  std::vector<double> values;
  std::stringstream in(line);
  std::string field;
  for (std::size_t i = 0; std::getline(in, field, delimiter); ++i) {
    if (i < from) continue;
    double v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    values.push_back(ec == std::errc() ? v : -1e300);
  }
  return values;
}

// A date value of the calendar date and time of day.
double date_at(int y, int m, int d, int hh, int mm, int ss) {
  return double(util::day_number(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// A real CSV export with a LINE header line put before it, as the import needs: its text,
// its column names and its rows, each split at its commas.
struct CsvExport {
  std::string text;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  std::size_t field(const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

CsvExport csv_export(const std::string& testdata, const std::string& line_header) {
  const auto fields = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
  };
  CsvExport csv;
  std::ifstream in(kestrine::testing::testdata(testdata), std::ios::binary);
  csv.text = line_header + "\n";
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    csv.text += line + "\n";
    if (first)
      csv.names = fields(line);
    else
      csv.rows.push_back(fields(line));
    first = false;
  }
  return csv;
}

class ColumnFileValuesTest : public RealImportTest {
 protected:
  ImportWindowControls& controls() { return import_window_state().controls; }
  // A stored set of 20 windows, picked in the import window for the next import.
  void pick_window_set(const std::string& name, float mx_start, float mx_end, float first_delay,
                       const std::vector<float>& centres, const std::vector<float>& widths) {
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, FirstDelay, NumWindows, "
        "Windows, Widths) VALUES (?, ?, ?, ?, 20, ?, ?)",
        {Value(name), Value(mx_start), Value(mx_end), Value(first_delay),
         Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(widths))});
    survey().time_windows.rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                  kestrine::dao::RecordsetType::Dynaset);
    survey().time_windows.open = true;
    controls().import_time_windows.items = {"NA", name + " (20)"};
    controls().import_time_windows.select(1);
  }
  // Imports the file at `file` as a user does with data definitions: its names read,
  // each named column given its field (the rest ignored), "Use name lookup" on.
  void import_with_definitions(const std::string& file,
                               const std::vector<std::pair<std::string, int32_t>>& fields) {
    ImportOptions& o = import_options();
    o.import_file_names = {file};
    o.import_file_count = 1;
    import_state().import_file_type = -1;
    run_import_command(kCommandReadNames);
    const ColumnMapping& m = import_state().column_mapping;
    ASSERT_GT(m.column_count, 0);
    UserColumnDefinitions& user = import_state().user_columns;
    user.user_name_count = m.column_count;
    for (int32_t i = 1; i <= m.column_count; ++i) {
      user.user_field_code[std::size_t(i)] = 0;
      for (const auto& [name, code] : fields)
        if (m.column_names[std::size_t(i)] == name) user.user_field_code[std::size_t(i)] = code;
    }
    controls().override_geosoft_names = true;
    import_paths({file});
  }
};

// The Prosys text export's layout: rows whose current is 0, or left out, keep the file's
// resistivity and Vp with no current put in their place; each reason the resistivity is
// off has a line of its own in the summary.
TEST_F(ColumnFileValuesTest, UnmeasuredCurrentKeepsTheFilesValuesAndEachReasonIsCounted) {
  prompt_->queue_input("Column windows");
  import_own_file("zero.txt",
                  "Prosys export\nLINE 0N\n"
                  "\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\tSp\tVp\tIn\n"
                  "\t0.00\t1.00\t3.00\t4.00\t294.56\t0.0\t1.52\t-59.4\t-1270.656\t0.000\n"
                  "\t0.00\t1.00\t4.00\t5.00\t-100421.71\t0.0\t1.09\t-55.4\t-461.287\t0.000\n"
                  "\t0.00\t1.00\t5.00\t6.00\t273.33\t0.0\t0.40\t-3.0\t-235.816\t*\n"
                  "\t0.00\t1.00\t6.00\t7.00\t251.68\t0.0\t1.14\t-1.7\t-124.081\t325.250\n"
                  "\t0.00\t1.00\t1.00\t2.00\t251.68\t0.0\t1.14\t-1.7\t-124.081\t325.250\n"
                  "\t0.00\t1.00\t8.00\t9.00\t0.00\t0.0\t1.14\t-1.7\t0.000\t325.250\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 6\r\n"
            "3 readings without a measured current (a current of 0 or none): stored with the "
            "file's resistivity and Vp, with the resistivity off\r\n"
            "1 reading with two electrodes at one place (no geometric factor): stored without a "
            "resistivity, with the resistivity off\r\n"
            "1 reading with neither a Vp nor a resistivity above 0: stored without a "
            "resistivity, with the reading off");
  // The usable row's resistivity is the one its Vp and current give, not the file's.
  const struct {
    double current;
    std::optional<double> rho;
    double vp;
    long use_res, use_reading;
  } expected[] = {
      {0, 294.56, -1270.656, 0, -1},    {0, -100421.71, -461.287, 0, -1},
      {-9999, 273.33, -235.816, 0, -1}, {325.25, std::nullopt, -124.081, -1, -1},
      {325.25, -9999, -124.081, 0, -1}, {325.25, -9999, 0, 0, 0},
  };
  auto rs = db().OpenRecordset(
      "SELECT TransmitterCurrent, ApparentResistivity, PrimaryVoltage, UseRes, UseReading FROM "
      "[Readings Data Table] ORDER BY ReadingID");
  for (const auto& e : expected) {
    ASSERT_FALSE(rs.IsEOF());
    SCOPED_TRACE(&e - expected);
    EXPECT_NEAR(rs.Fields("TransmitterCurrent").value().as_double(), e.current, 1e-3);
    if (e.rho) {
      EXPECT_NEAR(rs.Fields("ApparentResistivity").value().as_double(), *e.rho, 1e-2);
    }
    EXPECT_NEAR(rs.Fields("PrimaryVoltage").value().as_double(), e.vp, 1e-3);
    EXPECT_EQ(rs.Fields("UseRes").value().as_long(), e.use_res);
    EXPECT_EQ(rs.Fields("UseReading").value().as_long(), e.use_reading);
    rs.MoveNext();
  }
}

// A Prosys text export gives the total chargeability M beside its 20 window values but no
// widths: with a set of other windows picked for the import, each stored total is still
// the file's M.
TEST_F(ColumnFileValuesTest, PickedWindowSetNeverChangesTheFilesTotalChargeability) {
  std::vector<float> centres, widths;
  for (int i = 0; i < 20; ++i) {
    widths.push_back(40.0f + 10.0f * static_cast<float>(i));
    centres.push_back((centres.empty() ? 20.0f : centres.back() + widths[i - 1] / 2) +
                      widths.back() / 2);
  }
  pick_window_set("Other instrument", 170, 1430, 20, centres, widths);

  std::ifstream in(kestrine::testing::testdata("iris-prosys/ip_data_normal.txt"));
  std::string header, line, text = "Prosys export\nLINE 0N\n";
  std::getline(in, header);
  text += header + "\n";
  std::vector<double> file_m;  // the M column (the 8th field, after the leading tab)
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\n";
    if (line.find_first_not_of(" \t") == std::string::npos) continue;  // the blank last line
    file_m.push_back(numbers_of(line, '\t', 7).front());
  }
  import_own_file("ip_data_normal.txt", text);
  const std::vector<std::string> texts = prompt_->texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Number of records imported: " + std::to_string(file_m.size()));

  auto rs =
      db().OpenRecordset("SELECT TotalChargeability FROM [Readings Data Table] ORDER BY ReadingID");
  std::size_t row = 0, differ = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++row) {
    ASSERT_LT(row, file_m.size());
    // The column holds single precision: the file's value as a single.
    if (rs.Fields(0).value().as_double() != double(static_cast<float>(file_m[row]))) ++differ;
  }
  EXPECT_EQ(row, file_m.size());
  EXPECT_EQ(differ, 0u);
}

// A Syscal Pro CSV export carries its windows on every row, the delay before the first
// (Mdly) and each width (TM1 to TM20) beside the values M1 to M20: the windows stored are
// the file's, with no set picked, and the total chargeability is the file's M.
TEST_F(ColumnFileValuesTest, SyscalRowsGiveTheirOwnWindows) {
  const float delay = 160;
  std::vector<float> widths;
  for (int i = 0; i < 20; ++i) widths.push_back(i < 10 ? 20.0f : 60.0f);
  std::string text =
      "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In,Mdly";
  for (int i = 1; i <= 20; ++i) text += ",TM" + std::to_string(i);
  for (int i = 1; i <= 20; ++i) text += ",M" + std::to_string(i);
  text += "\n";
  const char* const file_m[] = {"7.25", "3.5", "12"};
  for (int row = 0; row < 3; ++row) {
    text += "DD,0," + std::to_string(10 * (row + 1)) + ",40,50,";
    text += row == 1 ? "31.5,0.2," : "58.25,0.1,";
    text += std::string(file_m[row]) + ",-2.5,12.75,250.5,160";
    for (float w : widths) text += "," + std::to_string(static_cast<int>(w));
    // Values that fall along the decay, unlike the total the instrument gives.
    for (int i = 0; i < 20; ++i) text += "," + std::to_string(20 - i);
    text += "\n";
  }
  prompt_->queue_input("Syscal windows");
  import_own_file("syscal.csv", text);
  for (const std::string& shown : prompt_->texts())
    EXPECT_EQ(shown.find("The time windows have not been read"), std::string::npos);
  // The rows' resistivities are not the ones their Vp and current give: the summary says so.
  EXPECT_EQ(summary(),
            "Number of records imported: 3\r\n3 readings whose resistivity in the file is not the "
            "one their Vp, current and electrode positions give (by up to 719.6 %): stored with "
            "the resistivity these give");
  EXPECT_EQ(prompt_->unused_answers(), 0u) << "the file's windows are named as a new set";

  std::vector<float> centres;
  for (std::size_t i = 0; i < widths.size(); ++i)
    centres.push_back(i == 0 ? delay + widths[0] / 2
                             : centres.back() + (widths[i - 1] + widths[i]) / 2);
  auto sets = db().OpenRecordset(
      "SELECT FirstDelay, NumWindows, Windows, Widths FROM [Output Time Windows] WHERE ID IN "
      "(SELECT TimeWindows FROM [Readings Data Table])");
  ASSERT_FALSE(sets.IsEOF());
  EXPECT_FLOAT_EQ(sets.Fields("FirstDelay").value().as_single(), delay);
  ASSERT_EQ(sets.Fields("NumWindows").value().as_long(), 20);
  EXPECT_EQ(processing::decode_window_values(sets.Fields("Widths").value().as_bytes(), 20, false),
            widths);
  EXPECT_EQ(processing::decode_window_values(sets.Fields("Windows").value().as_bytes(), 20, false),
            centres);
  sets.MoveNext();
  EXPECT_TRUE(sets.IsEOF()) << "the rows of one file share one set";

  auto rs =
      db().OpenRecordset("SELECT TotalChargeability FROM [Readings Data Table] ORDER BY ReadingID");
  for (const char* m : file_m) {
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields(0).value().as_double(),
              double(static_cast<float>(numbers_of(m, ',', 0)[0])));
    rs.MoveNext();
  }
}

// The header of a Syscal Pro CSV export with its 20 window values and, of those, the
// widths named (TM1 to TM`widths`).
std::string syscal_heading(int widths) {
  std::string text =
      "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In";
  for (int i = 1; i <= 20; ++i) text += ",M" + std::to_string(i);
  text += ",Mdly";
  for (int i = 1; i <= widths; ++i) text += ",TM" + std::to_string(i);
  return text + "\n";
}

// A row at C1 0, C2 `c2`, P1 40, P2 50 of a program of `windows` windows of `width` ms
// after a delay of 60 ms: the unused windows have a width of 0 and a value of 0.
std::string syscal_row(int c2, int windows, int width, int widths = 20) {
  std::string text = "WS,0," + std::to_string(c2) + ",40,50,58.25,0.1,7.5,-2.5,12.75,250.5";
  for (int i = 1; i <= 20; ++i) text += "," + std::to_string(i <= windows ? 30 - i : 0);
  text += ",60";
  for (int i = 1; i <= widths; ++i) text += "," + std::to_string(i <= windows ? width : 0);
  return text + "\n";
}

// A Syscal program of fewer than 20 windows writes a width of 0 for each unused one: a
// row's windows end at its first width of 0, and rows of other programs keep theirs.
TEST_F(ColumnFileValuesTest, SyscalUnusedWindowsOfWidthZeroEndTheRowsWindows) {
  prompt_->queue_input("Three windows");
  prompt_->queue_input("Five windows");
  import_own_file("three.csv", syscal_heading(20) + syscal_row(10, 3, 40) + syscal_row(20, 3, 40) +
                                   syscal_row(30, 5, 20));
  for (const std::string& shown : prompt_->texts())
    EXPECT_EQ(shown.find("The time windows have not been read"), std::string::npos) << shown;
  // The rows' made-up resistivities are not the ones their Vp and current give.
  EXPECT_EQ(summary(),
            "Number of records imported: 3\r\n3 readings whose resistivity in the file is not the "
            "one their Vp, current and electrode positions give (by up to 719.6 %): stored with "
            "the resistivity these give");
  const struct {
    int32_t windows;
    float width;
  } expected[] = {{3, 40}, {3, 40}, {5, 20}};
  auto rs = db().OpenRecordset(
      "SELECT r.NumSamples, r.ReadingData, w.FirstDelay, w.NumWindows, w.Windows, w.Widths, "
      "r.TimeWindows FROM [Readings Data Table] AS r INNER JOIN [Output Time Windows] AS w ON "
      "r.TimeWindows = w.ID ORDER BY r.ReadingID");
  std::vector<long> sets;
  for (const auto& e : expected) {
    ASSERT_FALSE(rs.IsEOF()) << "every reading refers to its window set";
    SCOPED_TRACE(&e - expected);
    const int32_t n = e.windows;
    EXPECT_EQ(rs.Fields("NumSamples").value().as_long(), n);
    EXPECT_EQ(rs.Fields("NumWindows").value().as_long(), n);
    EXPECT_FLOAT_EQ(rs.Fields("FirstDelay").value().as_single(), 60.0f);
    std::vector<float> widths(std::size_t(n), e.width), centres;
    for (int i = 0; i < n; ++i) centres.push_back(60 + e.width * (float(i) + 0.5f));
    EXPECT_EQ(processing::decode_window_values(rs.Fields("Widths").value().as_bytes(), n, false),
              widths);
    EXPECT_EQ(processing::decode_window_values(rs.Fields("Windows").value().as_bytes(), n, false),
              centres);
    db::DecayMatrix decay;
    ASSERT_TRUE(db::decode_decay(rs.Fields("ReadingData").value().as_bytes(), n, decay));
    for (int32_t i = 1; i <= n; ++i) {
      EXPECT_FLOAT_EQ(decay.at(6, i), float(30 - i)) << "M" << i;
      EXPECT_FLOAT_EQ(decay.at(2, i), e.width);
    }
    sets.push_back(rs.Fields("TimeWindows").value().as_long());
    rs.MoveNext();
  }
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(sets[0], sets[1]);
  EXPECT_NE(sets[0], sets[2]);
}

// A window set chosen in the import window does not stand in for the windows the rows
// give: each row still has its own three.
TEST_F(ColumnFileValuesTest, SyscalRowsKeepTheirWindowsWhenASetIsChosen) {
  std::vector<float> centres, widths;
  for (int i = 0; i < 20; ++i) {
    widths.push_back(40.0f);
    centres.push_back(80.0f + 40.0f * static_cast<float>(i));
  }
  pick_window_set("Twenty windows", 60, 860, 60, centres, widths);
  prompt_->queue_input("Three windows");
  import_own_file("three.csv", syscal_heading(20) + syscal_row(10, 3, 40) + syscal_row(20, 3, 40));
  for (const std::string& shown : prompt_->texts())
    EXPECT_EQ(shown.find("The time windows have not been read"), std::string::npos) << shown;
  EXPECT_EQ(summary(),
            "Number of records imported: 2\r\n2 readings whose resistivity in the file is not the "
            "one their Vp, current and electrode positions give (by up to 112.5 %): stored with "
            "the resistivity these give");
  auto rs = db().OpenRecordset(
      "SELECT r.NumSamples, w.NumWindows, w.FirstDelay FROM [Readings Data Table] AS r INNER "
      "JOIN [Output Time Windows] AS w ON r.TimeWindows = w.ID");
  int32_t readings = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++readings) {
    EXPECT_EQ(rs.Fields("NumSamples").value().as_long(), 3);
    EXPECT_EQ(rs.Fields("NumWindows").value().as_long(), 3);
    EXPECT_FLOAT_EQ(rs.Fields("FirstDelay").value().as_single(), 60.0f);
  }
  EXPECT_EQ(readings, 2);
}

// Widths for only some of the windows the file gives values of: the windows cannot be
// told, and the file is refused saying which windows lack a width and what to do.
TEST_F(ColumnFileValuesTest, SyscalWindowsWithoutWidthsAreRefusedNamingThem) {
  import_own_file("two.csv", syscal_heading(2) + syscal_row(10, 3, 40, 2));
  const std::vector<std::string> texts = prompt_->texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.front().find("The time windows have not been read from the file. You need to "
                               "select the windows to use before importing the data."),
            std::string::npos)
      << texts.front();
  EXPECT_NE(texts.front().find("Windows 3 to 20 (M3 to M20) have no width column"),
            std::string::npos)
      << texts.front();
  EXPECT_EQ(readings(), 0);
}

// The real export of a three-window program: every reading keeps the file's three
// windows of 40 ms after 60 ms, with the file's M1 to M3.
TEST_F(ColumnFileValuesTest, SyscalThreeWindowProgramImportsWithItsWindows) {
  const CsvExport csv = csv_export("resipy-examples/syscal-topo.csv", "LINE 0N");
  std::vector<std::vector<double>> file_m;  // M1 to M3 of each row (fields 22 to 24)
  for (const std::vector<std::string>& row : csv.rows) {
    std::vector<double> m;
    for (std::size_t i = 21; i < 24; ++i)
      m.push_back(kestrine::base::read_plain_number(row.at(i)).value_or(-1e300));
    file_m.push_back(m);
  }
  ASSERT_EQ(file_m.size(), 636u);
  prompt_->queue_input("Syscal three windows");
  import_own_file("syscal-topo.csv", csv.text);
  EXPECT_EQ(summary().substr(0, 32), "Number of records imported: 636");
  auto sets = db().OpenRecordset(
      "SELECT ID, FirstDelay, NumWindows, Widths FROM [Output Time "
      "Windows] WHERE ID IN (SELECT TimeWindows FROM [Readings Data "
      "Table])");
  ASSERT_FALSE(sets.IsEOF());
  EXPECT_FLOAT_EQ(sets.Fields("FirstDelay").value().as_single(), 60.0f);
  ASSERT_EQ(sets.Fields("NumWindows").value().as_long(), 3);
  EXPECT_EQ(processing::decode_window_values(sets.Fields("Widths").value().as_bytes(), 3, false),
            (std::vector<float>{40, 40, 40}));
  sets.MoveNext();
  EXPECT_TRUE(sets.IsEOF()) << "the rows of one program share one set";
  auto rs = db().OpenRecordset(
      "SELECT NumSamples, ReadingData FROM [Readings Data Table] ORDER BY ReadingID");
  std::size_t row = 0, differ = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++row) {
    ASSERT_LT(row, file_m.size());
    ASSERT_EQ(rs.Fields("NumSamples").value().as_long(), 3);
    db::DecayMatrix decay;
    ASSERT_TRUE(db::decode_decay(rs.Fields("ReadingData").value().as_bytes(), 3, decay));
    for (int32_t i = 1; i <= 3; ++i)
      if (decay.at(6, i) != static_cast<float>(file_m[row][std::size_t(i - 1)])) ++differ;
  }
  EXPECT_EQ(row, file_m.size());
  EXPECT_EQ(differ, 0u);
  // Its dates are written day first (28/09/2017 11:53:41).
  const std::vector<double> dates = stored_dates();
  ASSERT_FALSE(dates.empty());
  EXPECT_NEAR(dates.front(), date_at(2017, 9, 28, 11, 53, 41), 0.5 / 86400);
  EXPECT_NEAR(dates.back(), date_at(2017, 9, 28, 12, 1, 45), 0.5 / 86400);
}

// Each reading keeps the date and time the instrument wrote on its row, in the order the
// file's dates show: a row of 28/09 shows the day first, so 03/10 is the 3rd of October;
// a file none of whose dates shows its order is read month first and says so.
TEST_F(ColumnFileValuesTest, EachReadingKeepsTheDateAndTimeOfItsRow) {
  const std::string heading =
      "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Vp,In,Date\n";
  const struct {
    const char* what;
    std::vector<std::string> dates;
    std::vector<double> stored;
    bool assumed;
  } cases[] = {
      {"day first",
       {"03/10/2017 23:59:58", "04/10/2017 00:00:03", "28/09/2017 11:53:41"},
       {date_at(2017, 10, 3, 23, 59, 58), date_at(2017, 10, 4, 0, 0, 3),
        date_at(2017, 9, 28, 11, 53, 41)},
       false},
      {"month first",
       {"11/18/2021 3:34:59 PM", "11/19/2021 12:00:01 AM", "11/20/2021 11:59:59 AM"},
       {date_at(2021, 11, 18, 15, 34, 59), date_at(2021, 11, 19, 0, 0, 1),
        date_at(2021, 11, 20, 11, 59, 59)},
       false},
      {"order not shown",
       {"9/10/16 12:18", "9/11/16 12:19", "9/12/16 12:20"},
       {date_at(2016, 9, 10, 12, 18, 0), date_at(2016, 9, 11, 12, 19, 0),
        date_at(2016, 9, 12, 12, 20, 0)},
       true},
      // The row that shows the order comes late: the five before it are read in its
      // order, not month first (a year-first date among them reads one way only).
      {"day first shown late",
       {"01/02/2019 08:00:00", "2019-02-02 08:30:00", "03/02/2019 09:00:00", "04/02/2019 09:30:00",
        "05/02/2019 10:00:00", "25/02/2019 10:30:00", "06/02/2019 11:00:00"},
       {date_at(2019, 2, 1, 8, 0, 0), date_at(2019, 2, 2, 8, 30, 0), date_at(2019, 2, 3, 9, 0, 0),
        date_at(2019, 2, 4, 9, 30, 0), date_at(2019, 2, 5, 10, 0, 0),
        date_at(2019, 2, 25, 10, 30, 0), date_at(2019, 2, 6, 11, 0, 0)},
       false},
      {"month first shown late",
       {"02/01/2019 08:00:00", "02/03/2019 08:30:00", "02/04/2019 09:00:00", "02/05/2019 09:30:00",
        "02/06/2019 10:00:00", "02/25/2019 10:30:00"},
       {date_at(2019, 2, 1, 8, 0, 0), date_at(2019, 2, 3, 8, 30, 0), date_at(2019, 2, 4, 9, 0, 0),
        date_at(2019, 2, 5, 9, 30, 0), date_at(2019, 2, 6, 10, 0, 0),
        date_at(2019, 2, 25, 10, 30, 0)},
       false},
  };
  // A file without windows is given the import's Mx window once.
  prompt_->queue_input("Dated");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    std::string text = heading;
    for (std::size_t i = 0; i < c.dates.size(); ++i)
      text += "DD,0,10," + std::to_string(20 + 10 * i) + "," + std::to_string(30 + 10 * i) +
              ",58.25,12.75,250.5," + c.dates[i] + "\n";
    import_own_file("dates.csv", text);
    EXPECT_EQ(summary().substr(0, 29),
              "Number of records imported: " + std::to_string(c.dates.size()));
    const std::vector<double> stored = stored_dates();
    ASSERT_EQ(stored.size(), c.stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
      EXPECT_NEAR(stored[i], c.stored[i], 0.5 / 86400) << c.dates[i];
    EXPECT_EQ(import_window_state().text_pane.find("dates read month first") != std::string::npos,
              c.assumed)
        << import_window_state().text_pane;
  }
}

// The Prosys III IP export, mapped by data definitions: every reading keeps its row's date
// (9/10/16 12:18, read month first as no date of the file shows its order).
TEST_F(ColumnFileValuesTest, ProsysIpExportKeepsEachRowsDate) {
  const CsvExport csv = csv_export("resipy-examples/syscal_ProsysIII_IP.csv", "LINE 0N");
  std::vector<double> file_dates;
  for (const std::vector<std::string>& row : csv.rows) {
    // "9/10/16 12:18": month, day, two-digit year, hour and minute.
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    const std::string& date = row[csv.field("Date")];
    ASSERT_EQ(std::sscanf(date.c_str(), "%d/%d/%d %d:%d", &month, &day, &year, &hour, &minute), 5)
        << date;
    file_dates.push_back(date_at(2000 + year, month, day, hour, minute, 0));
  }
  ASSERT_EQ(file_dates.size(), 926u);
  write_file("prosys-ip.csv", csv.text);
  prompt_->queue_input("Prosys one window");
  import_with_definitions(path("prosys-ip.csv"), {{"xA (m)", 11},
                                                  {"xB (m)", 21},
                                                  {"xM (m)", 31},
                                                  {"xN (m)", 41},
                                                  {"Rho (Ohm.m)", 3},
                                                  {"M (mV/V)", 2},
                                                  {"VMN (mV)", 7},
                                                  {"IAB (mA)", 5},
                                                  {"Date", 55}});
  const std::vector<double> stored = stored_dates();
  ASSERT_EQ(stored.size(), file_dates.size()) << summary();
  std::size_t differ = 0;
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (std::fabs(stored[i] - file_dates[i]) > 0.5 / 86400) ++differ;
  EXPECT_EQ(differ, 0u);
  EXPECT_NE(import_window_state().text_pane.find("926 dates read month first"), std::string::npos);
}

// A Prosys III cross-borehole export mapped by the definitions the import window offers
// (each electrode's global x, y and z): every stored electrode stands where the file puts
// it, also after the survey's positions are brought up to date, with the file's
// resistivity and date. The electrodes of each hole share their line and station.
TEST_F(ColumnFileValuesTest, BoreholeExportStoresEveryElectrodeWhereTheFilePutsIt) {
  const CsvExport csv = csv_export("resipy-examples/xbh_prosys3.csv", "LINE 1");
  const std::vector<std::vector<std::string>>& rows = csv.rows;
  const auto field = [&](const std::string& name) { return csv.field(name); };
  ASSERT_EQ(rows.size(), 206u);
  write_file("xbh.csv", csv.text);
  std::vector<std::pair<std::string, int32_t>> definitions = {
      {"Rho (Ohm.m)", 3}, {"VMN (mV)", 7}, {"IAB (mA)", 5}, {"Date", 55}};
  for (int e = 0; e < 4; ++e)
    for (int c = 0; c < 3; ++c)
      definitions.push_back(
          {std::string("Global ") + "xyz"[c] + "ABMN"[e] + " (m)", 10 * (e + 1) + 2 + c});
  prompt_->queue_input("Hole windows");
  import_with_definitions(path("xbh.csv"), definitions);
  EXPECT_EQ(summary().substr(0, 32), "Number of records imported: 206") << summary();

  auto rs = db().OpenRecordset(
      "SELECT C1X, C1Y, C1Z, C2X, C2Y, C2Z, P1X, P1Y, P1Z, P2X, P2Y, P2Z, ApparentResistivity, "
      "ReadingDateTime FROM [Readings Data Table] ORDER BY ReadingID");
  std::size_t k = 0, misplaced = 0, other_rho = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++k) {
    ASSERT_LT(k, rows.size());
    const std::vector<std::string>& row = rows[k];
    const auto file_at = [&](char electrode) {
      std::array<double, 3> p;
      for (std::size_t c = 0; c < 3; ++c)
        p[c] = kestrine::base::read_plain_number(
                   row[field(std::string("Global ") + "xyz"[c] + electrode + " (m)")])
                   .value();
      return p;
    };
    const auto stored_at = [&](std::size_t e) {
      std::array<double, 3> p;
      for (std::size_t c = 0; c < 3; ++c) p[c] = rs.Fields(int(3 * e + c)).value().as_double();
      return p;
    };
    // Each dipole is stored with its electrodes in station order.
    const auto same = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
      for (std::size_t c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > 1e-6) return false;
      return true;
    };
    const bool tx = (same(stored_at(0), file_at('A')) && same(stored_at(1), file_at('B'))) ||
                    (same(stored_at(0), file_at('B')) && same(stored_at(1), file_at('A')));
    const bool rx = (same(stored_at(2), file_at('M')) && same(stored_at(3), file_at('N'))) ||
                    (same(stored_at(2), file_at('N')) && same(stored_at(3), file_at('M')));
    if (!tx || !rx) ++misplaced;
    const double rho = kestrine::base::read_plain_number(row[field("Rho (Ohm.m)")]).value();
    if (!(std::fabs(rs.Fields(12).value().as_double() - rho) <= 0.005 + 0.002 * rho)) ++other_rho;
  }
  EXPECT_EQ(k, rows.size());
  EXPECT_EQ(misplaced, 0u);
  EXPECT_EQ(other_rho, 0u);
  const std::vector<double> dates = stored_dates();
  ASSERT_FALSE(dates.empty());
  EXPECT_NEAR(dates.front(), date_at(2021, 11, 19, 15, 34, 59), 0.5 / 86400);
}

// Electrode x and z of one row: A, B, M, N.
struct HoleRow {
  double x[4];
  double z[4];
};

// The factor an instrument gives such electrodes: G over their straight distances.
double factor_of(const HoleRow& r) {
  const auto d = [&](int a, int b) { return std::hypot(r.x[a] - r.x[b], r.z[a] - r.z[b]); };
  return (1 / d(0, 2) - 1 / d(1, 2) - 1 / d(0, 3) + 1 / d(1, 3)) / (2 * std::numbers::pi);
}

struct StoredFactor {
  double k, rho;
};
std::vector<StoredFactor> stored_factors() {
  std::vector<StoredFactor> out;
  auto rs = db::survey_database().database.OpenRecordset(
      "SELECT GeometricFactor, ApparentResistivity FROM [Readings Data Table] ORDER BY "
      "ReadingID");
  for (; !rs.IsEOF(); rs.MoveNext())
    out.push_back({rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double()});
  return out;
}

// A cross-borehole line of a Prosys III export giving each electrode its x and elevation
// z: recalculating its resistivities gives back the factor and resistivity the import
// formed from those positions, whether the four electrodes stand in one hole or in two.
TEST_F(ColumnFileValuesTest, RecalculatedHoleReadingsKeepTheFactorTheImportFormed) {
  // Holes at x 0 and 6; 12 rows with all four electrodes in the first hole, 12 with the
  // potential pair in the second.
  std::vector<HoleRow> rows;
  for (int i = 0; i < 24; ++i) {
    const double top = -1 - (i % 12) * 0.5;
    const double xm = i < 12 ? 0 : 6;
    rows.push_back({{0, 0, xm, xm}, {top, top - 0.5, top - 1.5, top - 2}});
  }
  std::string text =
      "LINE 1\n,El-array,xA (m),xB (m),xM (m),xN (m),zA (m),zB (m),zM (m),zN (m),Rho (Ohm.m),"
      "VMN (mV),IAB (mA)\n";
  const double vp = 150, current = 500;
  for (const HoleRow& r : rows) {
    std::string line = ",Hole";
    for (double v : {r.x[0], r.x[1], r.x[2], r.x[3], r.z[0], r.z[1], r.z[2], r.z[3]})
      line += "," + kestrine::base::general_text(v, 6);
    line += "," + kestrine::base::fixed_text(std::fabs(vp / current / factor_of(r)), 3) + "," +
            kestrine::base::general_text(vp, 6) + "," + kestrine::base::general_text(current, 6);
    text += line + "\n";
  }
  write_file("xbh.csv", text);
  std::vector<std::pair<std::string, int32_t>> fields = {
      {"Rho (Ohm.m)", 3}, {"VMN (mV)", 7}, {"IAB (mA)", 5}};
  for (int e = 0; e < 4; ++e) {
    fields.push_back({std::string("x") + "ABMN"[e] + " (m)", 10 * (e + 1) + 2});
    fields.push_back({std::string("z") + "ABMN"[e] + " (m)", 10 * (e + 1) + 4});
  }
  prompt_->queue_input("Hole windows");
  import_with_definitions(path("xbh.csv"), fields);
  const std::vector<StoredFactor> imported = stored_factors();
  ASSERT_EQ(imported.size(), rows.size()) << summary();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(std::fabs(imported[i].k), std::fabs(factor_of(rows[i])),
                1e-9 * std::fabs(factor_of(rows[i])))
        << i;
    EXPECT_NEAR(imported[i].rho, std::fabs(vp / current / factor_of(rows[i])), 0.001) << i;
  }

  std::set<int32_t> owners;
  auto rs = db().OpenRecordset("SELECT DISTINCT Owner FROM [Readings Data Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) owners.insert(rs.Fields(0).value().as_long());
  rs.Close();
  mainwin::testing::FakeTree tree;
  for (const int32_t owner : owners) {
    const int32_t leaf = tree.add(0, owner, "Line");
    commands::recalculate_node_readings(tree, leaf, commands::recalc_action::ResistivityLocal, "");
  }
  const std::vector<StoredFactor> recalculated = stored_factors();
  ASSERT_EQ(recalculated.size(), imported.size());
  for (std::size_t i = 0; i < imported.size(); ++i) {
    EXPECT_NEAR(recalculated[i].k, imported[i].k, 1e-12 * std::fabs(imported[i].k)) << i;
    EXPECT_NEAR(recalculated[i].rho, imported[i].rho, 1e-9 * imported[i].rho) << i;
  }
}

}  // namespace
}  // namespace orvex::import::testing

namespace orvex::import::testing {
namespace {

// A column file of a few readings (its LINE line, the names and one to seven rows, here
// the first rows of a real Prosys export) is read as a longer one is: every row is stored
// and the summary counts them, rather than the import storing nothing without a word.
TEST_F(ColumnFileValuesTest, ShortPlainColumnFileImportsEveryRow) {
  // Each line up to its current (Spa.1 to In): the rows give no windows to pick a set for.
  const auto resistivity_part = [](const std::string& line) {
    std::size_t end = 0;
    for (int tab = 0; tab < 11 && end != std::string::npos; ++tab) end = line.find('\t', end + 1);
    return line.substr(0, end);
  };
  std::ifstream in(kestrine::testing::testdata("iris-prosys/ip_data_normal.txt"));
  std::string line;
  std::getline(in, line);
  const std::string header = resistivity_part(line);
  std::vector<std::string> rows;
  while (rows.size() < 7 && std::getline(in, line)) rows.push_back(resistivity_part(line));
  ASSERT_EQ(rows.size(), 7u);
  long stored = 0;
  for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{6}, std::size_t{7}}) {
    SCOPED_TRACE(count);
    std::string text = "LINE 0N\n" + header + "\n";
    for (std::size_t i = 0; i < count; ++i) text += rows[i] + "\n";
    prompt_->clear();
    if (stored == 0) prompt_->queue_input("Prosys resistivity");
    import_own_file("short_" + std::to_string(count) + ".txt", text);
    const std::string said = summary();
    EXPECT_EQ(said.substr(0, said.find('\r')),
              "Number of records imported: " + std::to_string(count));
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]");
    stored += static_cast<long>(count);
    EXPECT_EQ(rs.Fields(0).value().as_long(), stored);
  }
}

}  // namespace
}  // namespace orvex::import::testing
