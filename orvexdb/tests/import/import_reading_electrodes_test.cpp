// The array type and the electrodes of a reading being completed: the inferred array,
// station offsets, pole-pole remotes, downhole depths, dipole lengths and pole spacing,
// and the electrode order with the remote electrodes of pole arrays.
#include "../support/reading_geometry_test_support.h"
#include "../support/util_test_support.h"

#include "import/import_options.h"
#include "import/completion/reading_electrodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex::import {
namespace {

using namespace testing;
using ReadingElectrodesTest = util::testing::UtilTest;

constexpr double kUnset = -99999;

TEST_F(ReadingElectrodesTest, ArrayTypeIsInferredOnlyWithoutNameOrCode) {
  struct Case {
    const char* name;
    int32_t code;
    std::array<double, 4> at;
    const char* expected;
    int32_t expected_code;
  } cases[] = {
      {"", 0, {100, 100, 200, 200}, "Pole-Pole", 5},
      {"", 0, {100, 100, 200, 250}, "Pole-Dipole", 2},
      {"", 0, {100, 150, 200, 200}, "Dipole-Pole", 8},
      {"", 0, {100, 150, 200, 250}, "Dipole-Dipole", 1},
      {"", 3, {100, 100, 200, 250}, "Pole-Dipole", 2},
      {"Dipole-Dipole", 0, {100, 100, 200, 200}, "Pole-Pole", 5},
      {"Gradient Array", 7, {100, 100, 200, 200}, "Gradient Array", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.code));
    set_array(c.name, c.code);
    set_electrode_stations(c.at[0], c.at[1], c.at[2], c.at[3]);
    infer_array_type(db::current_reading(), import_dipole_places());
    EXPECT_EQ(db::current_reading().ArrayTypeName, c.expected);
    EXPECT_EQ(db::current_reading().SurveyType, c.expected_code);
  }
}

TEST_F(ReadingElectrodesTest, GradientStationOffsetMovesOnlySetStations) {
  set_array("Gradient Array", 7);
  import_options().import_station_offset = 10;
  set_electrode_stations(100, kUnset, 120, 140);
  shift_gradient_stations(db::current_reading(), import_dipole_places());
  EXPECT_EQ(stations(), (std::array<double, 4>{110, kUnset, 130, 150}));
}

TEST_F(ReadingElectrodesTest, PolePoleRemotesTakeTheMovingElectrode) {
  struct Case {
    double p1, p2;
    double expected_p1, expected_p2;
    double expected_p_x;  // X both receiver electrodes end with
  } cases[] = {
      {99999.5, 300, 300, 300, 3},  // P1 a file null: P1 from P2
      {200, 99999, 200, 200, 2},    // P2 a file null: P2 from P1
      {200, 300, 200, 200, 2},      // neither: P2 from P1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    set_array("Pole-Pole", 5);
    set_electrode_stations(100, 0, c.p1, c.p2);
    c1().X = 1;
    c1().Y = 10;
    c1().Z = 5;
    c1().Depth = 7;
    c2().Depth = 0;
    p1().X = 2;
    p2().X = 3;
    place_pole_pole_remotes(db::current_reading(), import_dipole_places());
    EXPECT_EQ(stations(), (std::array<double, 4>{100, 100, c.expected_p1, c.expected_p2}));
    EXPECT_EQ(c2().X, 1);
    EXPECT_EQ(c2().Y, 10);
    EXPECT_EQ(c2().Z, 5);
    EXPECT_EQ(c2().Depth, 0);  // depths are not copied
    EXPECT_EQ(p1().X, c.expected_p_x);
    EXPECT_EQ(p2().X, c.expected_p_x);
  }
}

TEST_F(ReadingElectrodesTest, DownholeElectrodesGetDepthsFromSetValuesOnly) {
  struct Case {
    int32_t type;
    double c1_station, c1_z, p1_station;
    double expected_c1_station, expected_c1_depth, expected_p1_station, expected_p1_depth;
    bool reported;
  } cases[] = {
      {3, 20, 0, 15, 70, 20, 115, 15, false},        // crosshole: both holes
      {4, 20, 300, 15, 20, 50, 15, 0, false},        // mise-a-la-masse: collar - Z
      {2, 20, 0, 15, 70, 20, 15, 0, false},          // Tx hole only
      {1, 20, 0, 15, 20, 0, 115, 15, false},         // Rx hole only
      {4, 20, -1e32, 15, 20, 0, 15, 0, true},        // no elevation: depth left alone
      {3, kUnset, 0, 15, kUnset, 0, 115, 15, true},  // no station: stays unset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    prompt_->clear();
    import_state().unset_downhole_positions = 0;
    ImportOptions& o = import_options();
    o.import_downhole_type = c.type;
    o.import_tx_collar_station = c.type == 4 ? 350 : 50;
    o.import_rx_collar_station = 100;
    set_electrode_stations(c.c1_station, 30, c.p1_station, 25);
    c1().Depth = c2().Depth = p1().Depth = p2().Depth = 0;
    c1().Z = c.c1_z;
    c2().Z = c.type == 4 ? 320 : 0;
    if (c.reported) prompt_->queue_answer(kestrine::prompt::Answer::Ok);
    place_downhole_electrodes(import_dipole_places());
    EXPECT_EQ(c1().Station, c.expected_c1_station);
    EXPECT_EQ(c1().Depth, c.expected_c1_depth);
    EXPECT_EQ(p1().Station, c.expected_p1_station);
    EXPECT_EQ(p1().Depth, c.expected_p1_depth);
    EXPECT_EQ(prompt_->shown().size(), c.reported ? 1u : 0u);
  }
  // A second unset position in the same run is not reported again.
  place_downhole_electrodes(import_dipole_places());
  EXPECT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(import_state().unset_downhole_positions, 2);
}

TEST_F(ReadingElectrodesTest, PoleSpacingFollowsTheSmallestNonZeroSeparation) {
  // C1 to P1 of successive pole-pole readings, and the spacing after each.
  const std::vector<std::pair<double, float>> readings = {
      {100, 0}, {150, 50}, {130, 30}, {200, 30}, {100, 30}};
  set_array("Pole-Pole", 5);
  for (const auto& [p1_station, spacing] : readings) {
    set_electrode_stations(100, 100, p1_station, p1_station);
    set_dipole_lengths(db::current_reading(), import_dipole_places());
    EXPECT_EQ(import_options().import_pole_spacing, spacing) << p1_station;
    EXPECT_EQ(db::current_reading().Dipole, spacing);
    EXPECT_EQ(db::current_reading().TxDipole, 0);
  }
}

TEST_F(ReadingElectrodesTest, DipoleLengthsByArray) {
  struct Case {
    const char* array;
    float rx, tx, dipole;
  } cases[] = {
      {"Dipole-Pole", 0, 10, 10},
      {"Pole-Dipole", 20, 0, 20},
      {"RIP", 1, 1, 1},
      {"Dipole-Dipole", 20, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    set_array(c.array, 1);
    set_electrode_stations(10, 0, 30, 50);
    set_dipole_lengths(db::current_reading(), import_dipole_places());
    EXPECT_EQ(db::current_reading().RxDipole, c.rx);
    EXPECT_EQ(db::current_reading().TxDipole, c.tx);
    EXPECT_EQ(db::current_reading().Dipole, c.dipole);
  }
}

TEST_F(ReadingElectrodesTest, ElectrodeOrderReversesVpButNeverAMissingOne) {
  struct Case {
    const char* array;
    int32_t fixed_tx, fixed_rx;
    std::array<double, 4> at;
    double vp;
    std::array<double, 4> expected;
    double expected_vp;
    bool tx_exchanged;
  } cases[] = {
      {"Dipole-Dipole", 0, 0, {120, 100, 200, 220}, 35, {100, 120, 200, 220}, -35, true},
      {"Dipole-Dipole", 0, 0, {120, 100, 200, 220}, -9999, {100, 120, 200, 220}, -9999, true},
      {"Dipole-Dipole", 0, 0, {100, 120, 250, 220}, 35, {100, 120, 220, 250}, -35, false},
      {"Pole-Dipole", 1, 0, {100, 100, 200, 220}, 35, {100, 100, 200, 220}, 35, true},
      {"Pole-Dipole", 1, 0, {100, 300, 200, 220}, 35, {300, 100, 200, 220}, -35, true},
      {"Pole-Dipole", 1, 0, {100, 300, 200, 220}, -9999, {300, 100, 200, 220}, -9999, true},
      {"Dipole-Pole", 0, 1, {100, 120, 200, 400}, -9999, {100, 120, 400, 200}, -9999, false},
      {"Dipole-Pole", 0, 1, {100, 120, 200, 400}, 35, {100, 120, 400, 200}, -35, false},
      {"RIP", 0, 0, {120, 100, 250, 220}, 35, {120, 100, 250, 220}, 35, false},
      {"CSEM", 0, 0, {120, 100, 250, 220}, 35, {120, 100, 250, 220}, 35, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.array) + " " + std::to_string(c.at[0]) + " " + std::to_string(c.vp));
    reset_import_state();
    import_options().import_fixed_tx_electrode = c.fixed_tx;
    import_options().import_fixed_rx_electrode = c.fixed_rx;
    set_array(c.array, 1);
    set_electrode_stations(c.at[0], c.at[1], c.at[2], c.at[3]);
    c1().MapX = 1;
    c2().MapX = 2;
    tx().Line = "100N";
    tx().LineNumber = 100;
    tx().Line2 = "200N";
    tx().Line2Number = 200;
    rx().Line = rx().Line2 = "100N";
    rx().LineNumber = rx().Line2Number = 100;
    db::current_reading().PrimaryVoltage = c.vp;
    order_electrodes(db::current_reading(), import_dipole_places());
    EXPECT_EQ(stations(), c.expected);
    EXPECT_EQ(db::current_reading().PrimaryVoltage, c.expected_vp);
    EXPECT_EQ(tx().Line, c.tx_exchanged ? "200N" : "100N");
    EXPECT_EQ(tx().LineNumber, c.tx_exchanged ? 200 : 100);
    EXPECT_EQ(c1().MapX, c.tx_exchanged ? 2 : 1);
  }
}

// The remote electrode on a line the import window gave: its coordinate, label and
// number agree, whichever sign the line has and whatever the coordinate scale.
TEST_F(ReadingElectrodesTest, FixedLineNumberFollowsItsLetterAndScale) {
  struct Case {
    bool receiver;
    const char* line;
    double fixed;
    float y_scale;
    double expected_coordinate;
    const char* expected_label;
    double expected_number;
  } cases[] = {
      {false, "100N", -150.5, 1, -150.5, "150.5S", -150.5},
      {false, "100E", -150.5, 1, -150.5, "150.5W", -150.5},
      {false, "100N", 200, 1, 200, "200N", 200},
      {false, "100N", 200, 2, 400, "200N", 400},
      {true, "100N", -150.5, 2, -301, "150.5S", -301},
      {true, "100N", 150, 1, 150, "150N", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.receiver ? "Rx " : "Tx ") + c.line + " " + std::to_string(c.fixed));
    reset_import_state();
    reset_import_options();
    ImportOptions& o = import_options();
    o.import_coord_scale[1] = c.y_scale;
    (c.receiver ? o.import_fixed_rx_line : o.import_fixed_tx_line) = c.fixed;
    set_array(c.receiver ? "Dipole-Pole" : "Pole-Dipole", 1);
    set_electrode_stations(100, 100, 200, 220);
    set_lines(c.line, 100, c.line, 100);
    order_electrodes(db::current_reading(), import_dipole_places());
    const ImportDipole& d = c.receiver ? rx() : tx();
    const ImportElectrode& remote = c.receiver ? p2() : c2();
    EXPECT_EQ(remote.Y, c.expected_coordinate);
    EXPECT_EQ(d.Line2, c.expected_label);
    EXPECT_EQ(d.Line2Number, c.expected_number);
  }
}

TEST_F(ReadingElectrodesTest, RemoteElectrodesOfPoleArrays) {
  // Infinite Tx pole: C2 on C1, the second line at C1's Y.
  import_options().import_tx_infinite = -1;
  set_array("Pole-Dipole", 2);
  set_electrode_stations(100, 5000, 200, 220);
  c1().X = 100;
  c1().Y = 40;
  c1().MapX = 9;
  set_lines("40N", 40, "40N", 40);
  order_electrodes(db::current_reading(), import_dipole_places());
  EXPECT_EQ(c2().Station, 100);
  EXPECT_EQ(c2().X, 100);
  EXPECT_EQ(c2().MapX, 9);
  EXPECT_EQ(tx().Line2Number, 40);
  EXPECT_EQ(tx().Line2, "40N");

  // A fixed Rx station and no fixed line: P2 at that station on the transmitter line.
  reset_import_state();
  reset_import_options();
  import_options().import_fixed_rx_station = 9000;
  set_array("Dipole-Pole", 8);
  set_electrode_stations(100, 120, 200, 200);
  set_lines("40N", 40, "60N", 60);
  order_electrodes(db::current_reading(), import_dipole_places());
  EXPECT_EQ(p2().Station, 9000);
  EXPECT_EQ(p2().X, 9000);
  EXPECT_EQ(rx().Line2, "40N");
  EXPECT_EQ(rx().Line2Number, 40);
}

}  // namespace
}  // namespace orvex::import
