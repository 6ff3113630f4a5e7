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

#include <ostream>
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

// The missing values a Res3dinv file's data lines hold, each a field of its own: the IP
// null 999, and the value nulls -9999 (a reading's) and 9999 (a vector value). The
// missing error "       -9999" is not among them.
struct Res3dNulls {
  int ip = 0;
  int values = 0;
  bool operator==(const Res3dNulls&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Res3dNulls& n) {
  return out << "{IP " << n.ip << ", values " << n.values << "}";
}

inline Res3dNulls res3d_nulls_in(const std::vector<std::string>& lines) {
  Res3dNulls n;
  for (const std::string& line : lines) {
    if (!(line.starts_with("4 ") || line.starts_with("3 ") || line.starts_with("2 "))) continue;
    std::istringstream fields(line.substr(2));
    for (std::string field; fields >> field;) {
      n.ip += field == "9.9900E+2" ? 1 : 0;
      n.values += field == "-9.9990E+3" || field == "9.9990E+3" ? 1 : 0;
    }
  }
  return n;
}

// The same as an end message counts them under "Written as missing:": its IP data, and
// its data (resistivities and vector values).
inline Res3dNulls written_missing_counts(const std::string& message) {
  Res3dNulls n;
  std::istringstream in(message);
  bool missing = false;
  for (std::string line; std::getline(in, line);) {
    // A blank line ends a heading's lines.
    if (line.empty() || line.back() == ':') {
      missing = line == "Written as missing:";
      continue;
    }
    if (!missing) continue;
    std::istringstream words(line);
    int count = 0;
    std::string item;
    if (!(words >> count >> item)) continue;
    (item == "IP" ? n.ip : n.values) += count;
  }
  return n;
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
