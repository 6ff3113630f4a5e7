// Line labels and coordinates of a reading being completed: gradient line offsets with
// their memory, labels derived from coordinates, the receiver dipole classification of
// lines found from P1 and P2, and local and map coordinates in the finished reading.
#include "../support/reading_geometry_test_support.h"
#include "../support/util_test_support.h"

#include "import/import_options.h"
#include "import/completion/reading_line_labels.h"

#include <gtest/gtest.h>

namespace orvex::import {
namespace {

using namespace testing;
using ReadingLineLabelsTest = util::testing::UtilTest;

constexpr double kLabelsUnset = -99999;

TEST_F(ReadingLineLabelsTest, GradientLineOffsetMovesEachLabelOnce) {
  struct Case {
    double offset;
    const char* line;
    double number;
    const char* remembered;
    const char* expected;
    double expected_number;
  } cases[] = {
      {300, "100N", 100, "", "400N", 400},
      {300, "400N", 400, "400N", "400N", 400},  // already moved: left alone
      {-300, "100N", 100, "", "200N", -200},    // the old letter stays
      {50.5, "100e", 100, "", "150.50E", 150.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.offset));
    set_array("Gradient Array", 7);
    import_options().import_line_offset = c.offset;
    import_options().import_shifted_tx_line = c.remembered;
    set_lines(c.line, c.number, "", kLabelsUnset);
    shift_gradient_lines();
    EXPECT_EQ(tx().Line, c.expected);
    EXPECT_EQ(tx().LineNumber, c.expected_number);
    EXPECT_EQ(import_options().import_shifted_tx_line, c.expected);
    EXPECT_EQ(rx().Line, "");  // an empty label is not moved
  }
}

TEST_F(ReadingLineLabelsTest, TxLabelFromCoordinatesAndLetters) {
  struct Case {
    int32_t direction;
    const char* line;
    double number;
    double c1_x, c1_y;
    float x_scale;
    const char* expected;
    double expected_number;
    const char* expected_second;
  } cases[] = {
      {1, "", kLabelsUnset, 0, 12.5, 1, "12.50N", 12.5, "12.50N"},
      {1, "", kLabelsUnset, 0, -12, 1, "12S", -12, "12S"},
      {2, "-100", -100, 0, 0, 1, "100W", -100, "100W"},
      {1, "100X", 100, 0, 0, 1, "100XN", 100, "100XN"},
      // An easting is scaled with the X options.
      {2, "", kLabelsUnset, 1000, 7, 2, "2000E", 2000, "2000E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " d=" + std::to_string(c.direction));
    reset_import_state();
    ImportOptions& o = import_options();
    o.import_line_direction = c.direction;
    o.import_coord_scale = {c.x_scale, 1};
    set_lines(c.line, c.number, "", kLabelsUnset);
    c1().X = c.c1_x;
    c1().Y = c.c1_y;
    set_tx_line_label(import_dipole_places());
    EXPECT_EQ(tx().Line, c.expected);
    EXPECT_EQ(tx().LineNumber, c.expected_number);
    EXPECT_EQ(tx().Line2, c.expected_second);
  }
}

TEST_F(ReadingLineLabelsTest, RxLabelLosesAStrayLastCharacter) {
  import_options().import_line_direction = 1;
  set_lines("100N", 100, "100X", 100);
  rx().Line2 = "120";
  rx().Line2Number = 120;
  ASSERT_TRUE(set_rx_line_label(import_dipole_places()));
  EXPECT_EQ(rx().Line, "100N");
  EXPECT_EQ(rx().Line2, "120N");
}

TEST_F(ReadingLineLabelsTest, ReceiverDipoleFromP1AndP2) {
  struct Case {
    int32_t selection;
    double p1_x, p1_y, p2_x, p2_y;
    bool kept;
    const char* line;
    const char* second;
    double p1_station, p2_station;
  } cases[] = {
      {0, 500, 200, 550, 200.05, true, "200N", "200N", 500, 550},   // Ex
      {2, 500, 200, 550, 200.05, false, "", "", 0, 0},              // "Ey Only"
      {0, 500, -200, 500, -260, true, "500E", "500E", -200, -260},  // Ey
      {1, 500, 200, 500, 260, false, "", "", 0, 0},                 // "Ex Only"
      {3, 500, 200, 530, 240, true, "500E", "530E", 200, 240},      // diagonal, by P1
      {4, 500, 200, 530, 240, true, "530E", "500E", 200, 240},      // diagonal, by P2
      {3, 500, 200, 540, 230, true, "200N", "230N", 500, 540},      // diagonal, mostly X
      {0, 500, 200, 530, 240, false, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selection) + " " + std::to_string(c.p2_x));
    reset_import_state();
    import_options().import_line_direction = 3;
    import_options().import_dipole_selection = c.selection;
    set_lines("100N", 100, "", kLabelsUnset);
    set_electrode_stations(10, kLabelsUnset, 0, 0);
    c1().X = 10;
    c1().Y = 100;
    p1().X = c.p1_x;
    p1().Y = c.p1_y;
    p2().X = c.p2_x;
    p2().Y = c.p2_y;
    EXPECT_EQ(set_rx_line_label(import_dipole_places()), c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(rx().Line, c.line);
    EXPECT_EQ(rx().Line2, c.second);
    EXPECT_EQ(p1().Station, c.p1_station);
    EXPECT_EQ(p2().Station, c.p2_station);
    EXPECT_EQ(c2().Station, 10);  // the unset C2 joins C1
    EXPECT_EQ(c2().Y, 100);
  }
}

TEST_F(ReadingLineLabelsTest, ReceiverWithoutFullCoordinatesKeepsItsEmptyLabel) {
  import_options().import_line_direction = 3;
  set_lines("100N", 100, "", kLabelsUnset);
  p1().X = 500;
  p1().Y = 200;
  p2().X = 550;
  p2().Y = kLabelsUnset;
  ASSERT_TRUE(set_rx_line_label(import_dipole_places()));
  EXPECT_EQ(rx().Line, "");
  EXPECT_EQ(rx().LineNumber, 100);
  for (const ImportElectrode* e : {&c1(), &c2(), &p1(), &p2()}) EXPECT_EQ(e->X, 100);
}

// A whole reading given by stations and lines only, on east-west lines.
TEST_F(ReadingLineLabelsTest, StationsAndLinesBecomeCoordinatesOfTheReading) {
  import_options().import_line_direction = 1;
  set_array("Dipole-Dipole", 1);
  set_lines("", kLabelsUnset, "", kLabelsUnset);
  set_electrode_stations(0, 50, 250, 300);
  c1().Y = 100;
  p1().Y = 100;
  c1().Z = 12;
  ASSERT_EQ(run_geometry(), 0);
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.TxLine, "100N");
  EXPECT_EQ(r.RxLine, "100N");
  EXPECT_EQ(r.Rx2Line, "100N");
  EXPECT_EQ(r.P2, 300);
  EXPECT_EQ(p1().X, 250);
  EXPECT_EQ(p2().X, 300);
  EXPECT_EQ(p2().Y, 100);
  EXPECT_EQ(r.MapP2X, 300);
  EXPECT_EQ(r.MapP2Y, 100);
  EXPECT_EQ(r.C1Z, 12);
}

TEST_F(ReadingLineLabelsTest, LabelForms) {
  const struct {
    double number;
    const char* two_decimal;
    const char* whole;
    const char* fixed;
  } cases[] = {
      {100, "100", "100", "100"},
      {-100.5, "100.50", "101", "100.5"},
      {12.04, "12.04", "12", "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(two_decimal_label(c.number), c.two_decimal) << c.number;
    EXPECT_EQ(whole_label(c.number), c.whole) << c.number;
    EXPECT_EQ(fixed_line_label(c.number), c.fixed) << c.number;
  }
}

}  // namespace
}  // namespace orvex::import
