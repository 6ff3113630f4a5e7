// What a Syscal CSV import stores where it does not keep the file's value as it stands,
// and what its summary says of it: negative resistivities of any size, negative
// currents, resistivities the file gives otherwise than its Vp and current, readings
// turned off whole, and window sets only where the file gives windows.
#include "../support/real_import_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

// The older Syscal headings; a row gives A, B, M, N, Rho, M, Vp and In.
constexpr const char* kSyscalHead =
    "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In\n";

struct Stored {
  double rho, current;
  long use_res, use_reading;
};

class ColumnValueNotesTest : public RealImportTest {
 protected:
  long readings_where(const std::string& condition) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE " + condition);
    return rs.Fields(0).value().as_long();
  }
  std::vector<Stored> stored() {
    std::vector<Stored> rows;
    auto rs = db().OpenRecordset(
        "SELECT ApparentResistivity, TransmitterCurrent, UseRes, UseReading FROM [Readings Data "
        "Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double(),
                      rs.Fields(2).value().as_long(), rs.Fields(3).value().as_long()});
    return rows;
  }
  void expect_rows(const std::vector<Stored>& expected) {
    const std::vector<Stored> rows = stored();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(rows[i].rho, expected[i].rho, 0.01);
      EXPECT_NEAR(rows[i].current, expected[i].current, 1e-6);
      EXPECT_EQ(rows[i].use_res, expected[i].use_res);
      EXPECT_EQ(rows[i].use_reading, expected[i].use_reading);
    }
  }
};

// A negative resistivity beyond -9999 is the file's as much as one above it: both are
// stored as the absolute value of K.Vp/I with the resistivity off, and counted. A negative
// current is stored as its magnitude, and the summary says so.
TEST_F(ColumnValueNotesTest, NegativeResistivityOfAnySizeAndNegativeCurrentAreSaid) {
  import_own_file("negative.csv", std::string(kSyscalHead) +
                                      "DD,0,1,7,6,-10525.91,0.1,1.5,0.2,-275.874,17.291\n"
                                      "DD,0,1,3,2,-9.42,0.1,1.5,0.2,-50.000,100.000\n"
                                      "DD,0,1,3,4,150.80,0.1,1.5,0.2,0.002,-0.001\n"
                                      "DD,0,1,4,5,113.10,0.1,1.5,0.2,-30.000,50.000\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 4\r\n"
            "2 readings with a negative apparent resistivity: stored as its absolute value, "
            "with the resistivity off\r\n"
            "1 reading with a negative current in the file: stored as its magnitude, as every "
            "current is");
  expect_rows({{10525.91, 17.291f, 0, -1},
               {9.42, 100, 0, -1},
               {150.80, 0.001f, -1, -1},
               {113.10, 50, -1, -1}});
}

// The resistivity is formed from Vp, the current and the positions whenever they are
// given; where the file's differs from it beyond the rounding of its printed values (a
// file edited after the field), the summary counts the rows and gives the largest
// difference. A difference the rounding of a current of 0.56 mA explains is no
// disagreement.
TEST_F(ColumnValueNotesTest, FileResistivityOtherThanVpAndCurrentGiveIsCounted) {
  import_own_file("edited.csv", std::string(kSyscalHead) +
                                    "DD,0,1,4,5,113.10,0.1,1.5,0.2,-30.000,50.000\n"
                                    "DD,0,1,4,5,56.55,0.1,1.5,0.2,-30.000,50.000\n"
                                    "DD,0,1,4,5,124.41,0.1,1.5,0.2,-30.000,50.000\n"
                                    "DD,0,1,4,5,10180.00,0.1,1.5,0.2,-30.000,0.56\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 4\r\n"
            "2 readings whose resistivity in the file is not the one their Vp, current and "
            "electrode positions give (by up to 50.0 %): stored with the resistivity these give");
  expect_rows({{113.10, 50, -1, -1},
               {113.10, 50, -1, -1},
               {113.10, 50, -1, -1},
               {10097.97, 0.56f, -1, -1}});
}

// Zero currents beside shared electrodes: a reading the import turns off whole is counted
// under that reason, once, and the counts of the summary are those of the stored flags.
TEST_F(ColumnValueNotesTest, ReadingTurnedOffWholeIsCountedSo) {
  import_own_file("zero.csv", std::string(kSyscalHead) +
                                  "DD,0,1,1,2,0.00,0.0,0.0,0.0,0.000,0.000\n"
                                  "DD,0,1,3,4,0.00,0.0,0.0,0.0,0.000,0.000\n"
                                  "DD,0,1,3,4,55.00,0.0,0.0,0.0,0.000,0.000\n"
                                  "DD,0,1,3,4,55.00,0.0,0.0,0.0,-12.000,0.000\n"
                                  "DD,0,1,1,2,55.00,0.0,0.0,0.0,-12.000,3.000\n"
                                  "DD,0,1,4,5,113.10,0.1,1.5,0.2,-30.000,50.000\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 6\r\n"
            "1 reading without a measured current (a current of 0 or none): stored with the "
            "file's resistivity and Vp, with the resistivity off\r\n"
            "1 reading with two electrodes at one place (no geometric factor): stored without a "
            "resistivity, with the resistivity off\r\n"
            "3 readings with neither a measured current nor a Vp (a current of 0 or none, and a "
            "Vp of 0 or none): stored with the reading off");
  EXPECT_EQ(readings_where("UseReading = 0"), 3);
  EXPECT_EQ(readings_where("UseRes = 0"), 5);
}

// A file without window columns (resistivity only, or a total chargeability M alone) gets
// no window set: its readings are stored without windows and with the file's M. A file
// that gives one window with its delay and width gets that window; one that gives it
// without times gets the import's Mx window, said in the summary.
TEST_F(ColumnValueNotesTest, WindowSetOnlyFromWindowsTheFileGives) {
  const long sets_before = row_count("Output Time Windows");
  import_own_file("dc.csv",
                  "Syscal Pro export\nLINE 0N\n"
                  "El-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,Sp,Vp,In\n"
                  "DD,0,1,4,5,113.10,0.1,0.2,-30.000,50.000\n");
  import_own_file("total.csv",
                  "Syscal Pro export\nLINE 1N\n"
                  "El-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In\n"
                  "DD,0,1,4,5,113.10,0.1,7.25,0.2,-30.000,50.000\n");
  EXPECT_EQ(summary(), "Number of records imported: 1");
  EXPECT_EQ(row_count("Output Time Windows"), sets_before);
  EXPECT_EQ(readings_where("TimeWindows = -1"), 2);
  auto rs = db().OpenRecordset(
      "SELECT Mx, TotalChargeability FROM [Readings Data Table] WHERE TxLine = '1N'");
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_FLOAT_EQ(static_cast<float>(rs.Fields(0).value().as_double()), 7.25f);
  EXPECT_FLOAT_EQ(static_cast<float>(rs.Fields(1).value().as_double()), 7.25f);

  prompt_->queue_input("One window");
  import_own_file("one.csv",
                  "Syscal Pro export\nLINE 2N\n"
                  "El-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In,M1,Mdly,TM1\n"
                  "DD,0,1,4,5,113.10,0.1,7.25,0.2,-30.000,50.000,7.25,40,20\n");
  EXPECT_EQ(row_count("Output Time Windows"), sets_before + 1);
  auto sets = db().OpenRecordset(
      "SELECT FirstDelay, NumWindows FROM [Output Time Windows] WHERE ID IN (SELECT TimeWindows "
      "FROM [Readings Data Table] WHERE TxLine = '2N')");
  ASSERT_FALSE(sets.IsEOF());
  EXPECT_FLOAT_EQ(sets.Fields(0).value().as_single(), 40);
  EXPECT_EQ(sets.Fields(1).value().as_long(), 1);
  EXPECT_EQ(summary(), "Number of records imported: 1");

  // One window column and no widths: the window is the import's Mx window, and the
  // summary says so.
  prompt_->queue_input("Mx window");
  import_own_file("lone.csv",
                  "Syscal Pro export\nLINE 3N\n"
                  "El-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,Sp,Vp,In,M5\n"
                  "DD,0,1,4,5,113.10,0.1,0.2,-30.000,50.000,7.25\n");
  EXPECT_EQ(summary(),
            "Number of records imported: 1\r\nThe file gives no times for its one window: it is "
            "stored as the import's Mx window, 590 to 1540 ms");
}

}  // namespace
}  // namespace orvex::import::testing
