// The geometry set-up as the readers call it: on the import dipoles, as the call's own
// stand-in, or with positions of the caller's own, its status, the reading it leaves for the store,
// the map positions of a local-to-map transform and the run's tally of readings whose chargeability
// could not be converted.
#include "../support/reading_geometry_test_support.h"
#include "../support/util_test_support.h"

#include "import/import_options.h"
#include "import/readers/dump/reading_completion.h"
#include "import/import_values.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::import {
namespace {

using namespace testing;

class ReadingGeometryTest : public util::testing::UtilTest {
 protected:
  // A dipole-dipole on line 100N, C1 above C2 as some files give it.
  static void reversed_dipole_dipole() {
    set_array("Dipole-Dipole", 1);
    set_lines("100N", 100, "100N", 100);
    set_electrode_stations(20, 0, 40, 60);
  }
};

// A reader's call with no set-up of its own runs the real one, with nothing installed.
TEST_F(ReadingGeometryTest, ReadersRunTheSetUpWithoutAnyInstall) {
  reversed_dipole_dipole();
  db::ReadingWithTexts& r = db::current_reading();
  r.DataType = 1;
  r.PrimaryVoltage = 35;
  r.TransmitterCurrent = 1000;
  EXPECT_EQ(complete_reading_geometry(ReaderCall{}), 0);
  EXPECT_EQ(r.C1, 0);
  EXPECT_EQ(r.C2, 20);
  EXPECT_EQ(r.PrimaryVoltage, -35);
  EXPECT_NE(r.GeometricFactor, 0);
  EXPECT_EQ(r.UseRes, -1);
  EXPECT_NEAR(r.ApparentResistivity, std::abs(35 / 1000.0 / r.GeometricFactor), 1e-9);
  EXPECT_EQ(r.TxLine, "100N");
  EXPECT_EQ(r.MapC2X, 20);
  EXPECT_EQ(r.MapC2Y, 100);
}

// A call that hands its own set-up has it run instead, and its status returned.
TEST_F(ReadingGeometryTest, TheCallsOwnSetUpReplacesTheRealOne) {
  reversed_dipole_dipole();
  ReaderCall call;
  int32_t calls = 0;
  call.reading_geometry = [&calls](int32_t& status) {
    ++calls;
    status = 1;
  };
  EXPECT_EQ(complete_reading_geometry(call), 1);
  EXPECT_EQ(calls, 1);
  // The real set-up would have put C1 below C2.
  EXPECT_EQ(import_state().import_tx_dipole.ElectrodeA.Station, 20);
}

TEST_F(ReadingGeometryTest, RejectedReceiverDipoleEndsWithStatusOne) {
  import_options().import_line_direction = 3;
  import_options().import_dipole_selection = 2;  // "Ey Only"
  set_array("", 0);
  set_lines("100N", 100, "", -99999);
  set_electrode_stations(10, 20, 0, 0);
  p1().X = 500;
  p1().Y = 200;
  p2().X = 550;
  p2().Y = 200.05;
  EXPECT_EQ(run_geometry(), 1);
  // What came before the selection stays; the reading was not completed.
  EXPECT_EQ(db::current_reading().ArrayTypeName, "Dipole-Pole");
  EXPECT_EQ(db::current_reading().TxLine, "");
  EXPECT_EQ(db::current_reading().GeometricFactor, 0);
}

// A missing Vp must not become +9999 when the electrodes are reordered: the reading
// keeps the resistivity the file gave and gets a Vp from it.
TEST_F(ReadingGeometryTest, MissingVpOfAReorderedReadingStaysMissing) {
  reversed_dipole_dipole();
  db::ReadingWithTexts& r = db::current_reading();
  r.DataType = 1;
  r.PrimaryVoltage = -9999;
  r.ApparentResistivity = 50;
  r.TransmitterCurrent = 500;
  ASSERT_EQ(run_geometry(), 0);
  EXPECT_EQ(r.ApparentResistivity, 50);
  // Formed from the resistivity over the electrodes as reordered, of the sign their
  // receiver measures (the opposite of K's).
  EXPECT_NEAR(r.PrimaryVoltage, -50 * r.GeometricFactor * 500, 1e-9);
  EXPECT_EQ(r.UseRes, -1);
}

TEST_F(ReadingGeometryTest, OwnPositionsOfTheCallerAreCompleted) {
  reversed_dipole_dipole();
  double st[4] = {120, 100, 140, 160};
  double x[4] = {-99999, -99999, -99999, -99999};
  double y[4] = {-99999, -99999, -99999, -99999};
  double z[4] = {1, 2, 3, 4};
  double depth[4] = {0, 0, 0, 0};
  const auto place = [&](int i) { return ElectrodePlace{st[i], x[i], y[i], z[i], depth[i]}; };
  const ReadingPlaces own{place(0), place(1), place(2), place(3)};
  int32_t status = -5;
  set_reading_geometry(own, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(st[0], 100);
  EXPECT_EQ(st[1], 120);
  EXPECT_EQ(x[1], 120);
  EXPECT_EQ(y[1], 100);
  EXPECT_EQ(z[0], 2);
  EXPECT_EQ(db::current_reading().C1Z, 2);
  EXPECT_EQ(db::current_reading().C1, 100);
  // The import dipoles' own positions were not used.
  EXPECT_EQ(stations(), (std::array<double, 4>{20, 0, 40, 60}));
}

// The transform fills map positions the file did not give; local coordinates stay local.
TEST_F(ReadingGeometryTest, LocalToMapTransformFillsOnlyMissingMapPositions) {
  geometry::PointTransform& t = import_options().import_local_to_map_transform;
  t.new_origin_x = 1000;
  t.new_origin_y = 2000;
  geometry::initialise_point_transform(t);
  ASSERT_NE(t.active, 0);
  reversed_dipole_dipole();
  set_electrode_stations(0, 20, 40, 60);
  c1().MapX = 5;
  c1().MapY = 6;
  ASSERT_EQ(run_geometry(), 0);
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(c2().X, 20);
  EXPECT_EQ(c2().Y, 100);
  EXPECT_EQ(r.MapC2X, 1020);
  EXPECT_EQ(r.MapC2Y, 2100);
  EXPECT_EQ(c2().MapX, 1020);
  EXPECT_EQ(r.MapC1X, 5);
  EXPECT_EQ(r.MapC1Y, 6);
}

TEST_F(ReadingGeometryTest, UnconvertedChargeabilityIsCountedForTheRun) {
  import_options().import_chargeability_to_mv = 1;
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = 0;
  set.MxStart = set.MxEnd = 5;
  for (int i = 0; i < 2; ++i) {
    reversed_dipole_dipole();
    db::current_reading().DataType = 1;
    db::current_reading().MxStart = db::current_reading().MxEnd = 5;
    db::current_reading().Mx = 7;
    ASSERT_EQ(run_geometry(), 0);
    EXPECT_EQ(db::current_reading().Mx, 7);
  }
  EXPECT_EQ(import_state().unconverted_chargeability_readings, 2);
  import_start_hook();
  EXPECT_EQ(import_state().unconverted_chargeability_readings, 0);
}

}  // namespace
}  // namespace orvex::import
