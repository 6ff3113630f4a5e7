// What a column file gives reaches the survey as the file gives it: a current of 0 stays
// unmeasured, the instrument's total chargeability stays its own whatever window set the
// import was given, windows carried on every row come from the file, and each reason a
// reading is stored with its resistivity off has its own line in the summary.
#include "../support/real_import_test_support.h"

#include "db/survey_recordsets.h"
#include "processing/window_sets/time_window_set.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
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

class ColumnFileValuesTest : public RealImportTest {
 protected:
  ImportWindowControls& controls() { return import_window_state().controls; }
  std::string summary() const {
    const std::vector<std::string> texts = prompt_->texts();
    return texts.empty() ? "" : texts.back();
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
  db().Execute(
      "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, FirstDelay, NumWindows, "
      "Windows, Widths) VALUES ('Other instrument', 170, 1430, 20, 20, ?, ?)",
      {Value(processing::encode_window_values(centres)),
       Value(processing::encode_window_values(widths))});
  survey().time_windows.rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                kestrine::dao::RecordsetType::Dynaset);
  survey().time_windows.open = true;
  controls().import_time_windows.items = {"NA", "Other instrument (20)"};
  controls().import_time_windows.select(1);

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

}  // namespace
}  // namespace orvex::import::testing
