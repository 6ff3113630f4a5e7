// A line of electrodes 0.25 m apart, imported from a column file and then given map
// positions and elevations by a station-location file, as a crew does it: every electrode
// of every reading takes its own station's position once the plot points are brought up
// to date.
#include "../support/real_import_test_support.h"

#include "import/locations/location_import_dialog.h"
#include "import/locations/location_import_run.h"
#include "import/store/plot_point_upkeep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvex::import::testing {
namespace {

double map_x(double station) { return 5000 + 40 * station; }
double map_y(double station) { return 7000 - 8 * station; }
double elevation(double station) { return 300 + 4 * station; }

TEST_F(RealImportTest, ElectrodesOfASubMetreLineTakeTheirOwnLocations) {
  std::string text = "Syscal Pro export\nLINE 10N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Vp,In\n";
  constexpr int kReadings = 6;
  for (int n = 0; n < kReadings; ++n)
    text += "DD,0,0.25," + std::to_string(0.5 + 0.25 * n) + "," + std::to_string(0.75 + 0.25 * n) +
            ",58.25,12.75,250.5\n";
  prompt_->queue_input("Close windows");
  import_own_file("close.csv", text);
  ASSERT_EQ(readings(), kReadings) << summary();

  std::string locations;
  for (int s = 0; s <= kReadings + 2; ++s) {
    const double station = 0.25 * s;
    locations += "10N " + std::to_string(station) + " " + std::to_string(map_x(station)) + " " +
                 std::to_string(map_y(station)) + " " + std::to_string(elevation(station)) + "\n";
  }
  write_file("stations.dat", locations);
  LocationImportDialog dialog;
  dialog.load();
  dialog.location_file_name = path("stations.dat");
  dialog.data_locations_box = path("stations.dat");
  ASSERT_EQ(LocationImportRun(dialog).run(LocationImportRun::kImport),
            LocationImportRun::Outcome::completed);
  EXPECT_EQ(row_count("Stations Table"), kReadings + 3);
  ASSERT_EQ(update_plot_points(), 0);

  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  int checked = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    for (const char* e : {"C1", "C2", "P1", "P2"}) {
      const double s = rs.Fields(e).value().as_double();
      SCOPED_TRACE(std::string(e) + " at " + std::to_string(s));
      EXPECT_NEAR(rs.Fields(std::string("Map") + e + "X").value().as_double(), map_x(s), 1e-6);
      EXPECT_NEAR(rs.Fields(std::string("Map") + e + "Y").value().as_double(), map_y(s), 1e-6);
      EXPECT_NEAR(rs.Fields(std::string(e) + "Z").value().as_double(), elevation(s), 1e-3);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4 * kReadings);
}

}  // namespace
}  // namespace orvex::import::testing
