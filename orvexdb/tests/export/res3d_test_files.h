// The lines of a file a Res3dinv section wrote, each checked for its CR LF end; and a
// survey whose ground the Res3dinv writers' topography and trapezoidal mesh look up.
#pragma once

#include "../support/location_test_support.h"
#include "press_options_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "export/export_layer_reset.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {

inline std::vector<std::string> res3d_file_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Five stations on the plane z = 100 + x / 10, map positions the local ones shifted by
// (1000, 2000), and the elevation triangulation built in map coordinates.
class Res3dGroundTest : public dbmaint::testing::LocationTest {
 protected:
  // What a Res3dinv run reads and leaves: the export area, the preferences, the
  // drillholes, the window sets and the display's choices.
  static void reset_res3d_run_state() {
    reset_export_layer();
    reset_press_options_test();
    util::reset_program_preferences();
    dbmaint::reset_location_state();
    processing::reset_processing_state();
    view::reset_view_state();
  }
  void sloping_ground() {
    transform(0, 1, 1, 0, 0, 1000, 2000);
    geometry::read_transform_table(survey().transforms.rs,
                                   geometry::geometry_state().survey_transform);
    int32_t n = 0;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {-50, -50}, {100, -50}, {-50, 50}, {100, 50}, {20, 5}})
      station("L1", ++n, x, y, x + 1000, y + 2000, 100 + x / 10);
    auto& g = geometry::geometry_state();
    ASSERT_TRUE(geometry::create_elevation_triangulation(geometry::frame_map, g.elevation,
                                                         g.survey_transform));
    map_nodes_ = g.elevation.x;
  }
  // The triangulation holds its map nodes.
  void expect_map_triangulation() const {
    EXPECT_EQ(geometry::geometry_state().elevation.x, map_nodes_);
  }

  std::vector<double> map_nodes_;
};

}  // namespace orvex::output
