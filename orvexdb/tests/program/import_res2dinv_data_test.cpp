// The data of Res2dinv general-array files through the inversion-result import, each
// datum judged on its own values: a datum with nothing measured is stored off without
// turning off those after it, a negative apparent resistivity is never stored positive
// and usable, a repeat measurement is a reading of its own, and a value or a layout the
// survey cannot hold is refused or left out and counted, never stored wrong.
#include "../support/real_import_test_support.h"

#include "import/driver/import_file_types.h"

#include "base/plain_numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A general-array file of resistances (1) or apparent resistivities (0), without IP.
std::string general_file(const std::string& measurement, const std::vector<std::string>& data) {
  std::string text = "Line 0\n1.0\n11\n0\nType of measurement (0=app. resistivity,1=resistance)\n" +
                     measurement + "\n" + std::to_string(data.size()) + "\n2\n0\n";
  for (const std::string& d : data) text += d + "\n";
  return text + "0\n0\n0\n0\n";
}

// A Wenner datum of spacing 1 from x, in the file's order C1, C2, P1, P2: K = 2 pi.
std::string wenner(double x, const std::string& value) {
  auto at = [](double v) { return std::to_string(v) + " 0 "; };
  return "4 " + at(x) + at(x + 3) + at(x + 1) + at(x + 2) + value;
}

constexpr double kTwoPi = 2 * std::numbers::pi;

struct StoredDatum {
  double c1, c2, p1, p2;
  double rho;
  bool use_reading, use_res;
};

class Res2dinvDataTest : public RealImportTest {
 protected:
  void import_text(const std::string& text) {
    prompt_->clear();
    import_inversion_file(kFileTypeRes2dinv, "line" + std::to_string(++files_) + ".dat", text,
                          "0N");
  }
  // The stored readings in the order stored.
  std::vector<StoredDatum> stored() {
    std::vector<StoredDatum> rows;
    auto rs = db().OpenRecordset(
        "SELECT C1, C2, P1, P2, ApparentResistivity, UseReading, UseRes FROM [Readings Data "
        "Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      auto v = [&rs](int k) { return rs.Fields(k).value().as_double(); };
      rows.push_back({v(0), v(1), v(2), v(3), v(4), v(5) != 0, v(6) != 0});
    }
    rs.Close();
    return rows;
  }
  int files_ = 0;
};

// A datum with nothing measured (R = 0) is stored off and counted; every datum after it
// is stored in use with its own resistivity.
TEST_F(Res2dinvDataTest, ADatumWithNothingMeasuredTurnsOnlyItselfOff) {
  const char* const values[] = {"0.50", "0.60", "0.70", "0.00", "0.80", "0.90", "1.00", "1.10"};
  std::vector<std::string> data;
  for (int i = 0; i < 8; ++i) data.push_back(wenner(i, values[i]));
  import_text(general_file("1", data));
  EXPECT_EQ(summary(),
            "Inversion import complete: 8 readings stored\r\n1 reading with neither a Vp nor a "
            "resistivity above 0: stored without a resistivity, with the reading off");
  const std::vector<StoredDatum> rows = stored();
  ASSERT_EQ(rows.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(rows[i].c1, i);
    EXPECT_EQ(rows[i].use_reading, i != 3);
    EXPECT_EQ(rows[i].use_res, i != 3);
    if (i != 3) {
      EXPECT_NEAR(rows[i].rho, kTwoPi * kestrine::base::read_plain_number(values[i]).value(),
                  1e-5 * rows[i].rho);
    }
  }
}

// R / K in the file's electrode order gives the sign: a negative R with a positive K is
// a negative apparent resistivity, stored as its magnitude with the resistivity off and
// counted; a negative R with a negative K (the receivers the other way round) is a good
// positive one. A file of apparent resistivities follows the same rule.
TEST_F(Res2dinvDataTest, ANegativeApparentResistivityIsNeverStoredUsable) {
  import_text(
      general_file("1", {wenner(0, "-0.50"), "4 10 0 13 0 12 0 11 0 -0.50", wenner(20, "0.50")}));
  EXPECT_EQ(summary(),
            "Inversion import complete: 3 readings stored\r\n1 reading with a negative apparent "
            "resistivity: stored as its absolute value, with the resistivity off");
  std::vector<StoredDatum> rows = stored();
  ASSERT_EQ(rows.size(), 3u);
  for (const StoredDatum& r : rows) EXPECT_NEAR(r.rho, kTwoPi * 0.5, 1e-5);
  EXPECT_FALSE(rows[0].use_res);
  EXPECT_TRUE(rows[1].use_res);
  EXPECT_TRUE(rows[2].use_res);
  for (const StoredDatum& r : rows) EXPECT_TRUE(r.use_reading);

  db().Execute("DELETE FROM [Readings Data Table]");
  import_text(general_file("0", {wenner(0, "-15.24"), wenner(10, "15.24")}));
  EXPECT_THAT(summary(), HasSubstr("\r\n1 reading with a negative apparent resistivity"));
  rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].rho, 15.24, 1e-4);
  EXPECT_FALSE(rows[0].use_res);
  EXPECT_TRUE(rows[1].use_res);
}

// The published multi-gradient file gives two negative apparent resistivities, at its
// data 66 and 86: those two, and no other, are stored with the resistivity off.
TEST_F(Res2dinvDataTest, ThePublishedNegativeResistivitiesAreStoredOff) {
  import_inversion_path(
      kFileTypeRes2dinv,
      kestrine::testing::testdata("resipy-examples/res2dinv-multigradient.dat").string(), "0N");
  EXPECT_EQ(summary(),
            "Inversion import complete: 742 readings stored\r\n2 readings with a negative "
            "apparent resistivity: stored as its absolute value, with the resistivity off");
  const std::vector<StoredDatum> rows = stored();
  ASSERT_EQ(rows.size(), 742u);
  std::vector<size_t> off;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].use_res) off.push_back(i + 1);
  EXPECT_EQ(off, (std::vector<size_t>{66, 86}));
  EXPECT_NEAR(rows[65].rho, 15.240738, 1e-4);
  EXPECT_NEAR(rows[85].rho, 29.890461, 1e-4);
}

// A datum repeating an earlier datum's four electrodes (a repeat at the end of a
// sequence) is a reading of its own with its own value, as the survey holds repeats.
TEST_F(Res2dinvDataTest, ARepeatedDatumIsStoredAsARepeatReading) {
  import_text(general_file(
      "1", {wenner(0, "0.50"), wenner(1, "0.60"), wenner(2, "0.70"), wenner(1, "0.65")}));
  EXPECT_EQ(summary(), "Inversion import complete: 4 readings stored");
  const std::vector<StoredDatum> rows = stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].c1, rows[1].c1);
  EXPECT_EQ(rows[3].p2, rows[1].p2);
  EXPECT_NEAR(rows[1].rho, kTwoPi * 0.60, 1e-5);
  EXPECT_NEAR(rows[3].rho, kTwoPi * 0.65, 1e-5);
}

// A value beyond the survey's single precision is left out, named in the list with its
// line and counted; the count said is the count stored.
TEST_F(Res2dinvDataTest, AValueTheSurveyCannotHoldIsLeftOutAndCounted) {
  const struct {
    const char* value;
    const char* says;
  } cases[] = {
      {"1e308", "its value 1E+308 is beyond the largest value the survey stores (3.4E+38)"},
      {"-1e308", "its value -1E+308 is beyond"},
      {"3.5e38", "its value 3.5E+38 is beyond"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    db().Execute("DELETE FROM [Readings Data Table]");
    import_text(general_file("0", {wenner(0, "100"), wenner(1, c.value), wenner(2, "120")}));
    EXPECT_EQ(summary(), "Inversion import: 2 readings stored, 1 datum refused: see the list");
    EXPECT_THAT(import_window_state().text_pane,
                HasSubstr(std::string("Line 11 refused: datum 2: ") + c.says));
    const std::vector<StoredDatum> rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].c1, 2);
  }

  // An IP beyond it, in a file with IP.
  db().Execute("DELETE FROM [Readings Data Table]");
  import_text(
      "Line 0\n1.0\n11\n0\nType of measurement (0=app. resistivity,1=resistance)\n0\n2\n2\n1\n"
      "Chargeability\nmV/V\n0.1,1.0\n" +
      wenner(0, "100 5") + "\n" + wenner(1, "110 1e39") + "\n0\n0\n0\n0\n");
  EXPECT_EQ(summary(), "Inversion import: 1 reading stored, 1 datum refused: see the list");
  EXPECT_THAT(import_window_state().text_pane,
              HasSubstr("Line 14 refused: datum 2: its IP 1E+39 is beyond"));
  EXPECT_EQ(readings(), 1);

  // A file none of whose data can be stored is not imported.
  db().Execute("DELETE FROM [Readings Data Table]");
  import_text(general_file("0", {wenner(0, "1e308")}));
  EXPECT_EQ(readings(), 0);
  EXPECT_THAT(texts(), ::testing::Contains(HasSubstr("There was no valid data read from this "
                                                     "file (Line 10 refused: datum 1: its value")));
  EXPECT_THAT(summary(), Not(HasSubstr("complete")));
}

// A datum of fewer than two electrodes, and a measurement type that is neither 0 nor 1,
// refuse the file by what they give, and nothing of it is stored.
TEST_F(Res2dinvDataTest, LayoutsTheSurveyCannotHoldAreRefused) {
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {general_file("1", {wenner(0, "0.5"), "0  13.301  12.5858"}),
       "Datum 2 on line 11 gives an electrode count of 0; a datum has 2 to 4 electrodes"},
      {general_file("1", {wenner(0, "0.5"), "1  13.301  12.5858"}),
       "Datum 2 on line 11 gives an electrode count of 1"},
      {general_file("7", {wenner(0, "0.5")}),
       "This Res2dinv file gives the measurement type \"7\", which is neither 0 (apparent "
       "resistivities) nor 1 (resistances)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    import_text(c.text);
    EXPECT_EQ(readings(), 0);
    EXPECT_THAT(texts(), ::testing::Contains(HasSubstr(c.says)));
    EXPECT_THAT(summary(), Not(HasSubstr("complete")));
  }
}

// Current electrodes at one place (C1 = C2): no current flows and K is infinite; the
// datum is stored without a resistivity, with it off, and counted.
TEST_F(Res2dinvDataTest, CurrentElectrodesAtOnePlaceGiveNoResistivity) {
  import_text(general_file("1", {"4 5 0 5 0 6 0 7 0 0.5", wenner(10, "0.5")}));
  EXPECT_EQ(summary(),
            "Inversion import complete: 2 readings stored\r\n1 reading with two electrodes at one "
            "place (no geometric factor): stored without a resistivity, with the resistivity off");
  const std::vector<StoredDatum> rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rho, -9999);
  EXPECT_FALSE(rows[0].use_res);
  EXPECT_EQ(rows[0].c1, 5);
  EXPECT_EQ(rows[0].c2, 5);
  EXPECT_TRUE(rows[1].use_res);
  EXPECT_NEAR(rows[1].rho, kTwoPi * 0.5, 1e-5);
}

}  // namespace
}  // namespace orvex::import::testing
