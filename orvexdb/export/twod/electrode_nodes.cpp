#include "export/twod/electrode_nodes.h"

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/section_geometry.h"
#include "export/twod/twod_export_state.h"

#include "base/plain_numbers.h"
#include "util/math/angles.h"
#include "util/math/sorted_search.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvex::output {

namespace {

// Elevations at or below this are no elevation.
constexpr double kNoElevation = -1.0e32;
constexpr double kRadiansToDegrees = 57.29577951;
constexpr double kSameNode = 0.01;

// A value within 0.01 of a listed node is that node once more; any other is a new node.
void add_node(int32_t& count, std::vector<double>& values, std::vector<int32_t>& uses, double v) {
  const auto end = values.begin() + count;
  const auto near = std::lower_bound(values.begin(), end, v - kSameNode);
  if (near != end && std::abs(*near - v) < kSameNode) {
    ++uses[static_cast<std::size_t>(near - values.begin())];
    return;
  }
  util::add_unique_sorted_value(false, count, values, uses, v);
}

}  // namespace

void build_electrode_nodes(const OutputSelectionState& records, TwoDLineGeometry& g,
                           const OutputOptions& o) {
  g.station_node_count = g.elevation_node_count = 0;
  g.station_nodes.clear();
  g.station_node_uses.clear();
  g.elevation_nodes.clear();
  g.elevation_node_uses.clear();
  const bool elevations = o.use_elevations == 1;
  const int32_t count = records.output_reading_count;
  for (int32_t k = 1; k <= count; ++k) {
    const OutputReadingRecord& r = output_record(records, k);
    for (const double station : {r.C1, r.C2, r.P1, r.P2})
      add_node(g.station_node_count, g.station_nodes, g.station_node_uses, station);
    for (const double z : {r.C1Z, r.C2Z, r.P1Z, r.P2Z}) {
      const double elevation = elevations ? z : 0.0;
      if (elevation > kNoElevation)
        add_node(g.elevation_node_count, g.elevation_nodes, g.elevation_node_uses, elevation);
    }
  }
  // No electrode with an elevation: flat ground, so the section and mesh keep a top.
  if (g.elevation_node_count == 0)
    add_node(g.elevation_node_count, g.elevation_nodes, g.elevation_node_uses, 0.0);
}

bool output_electrode_topo(const OutputSelectionState& records, const TwoDLineGeometry& g,
                           const OutputOptions& o, const std::filesystem::path& path) {
  if (o.use_elevations != 1 || g.elevation_node_count <= 1) return false;
  const geometry::SortedElectrodeList& electrodes = records.sorted_electrodes;
  OutputFile file(path);
  const double highest = g.elevation_nodes[static_cast<std::size_t>(g.elevation_node_count) - 1];
  file.write_line(std::to_string(electrodes.count) + " " + number_text(highest, "0.00"));
  for (int32_t i = 1; i <= electrodes.count; ++i) {
    const auto& row = electrodes.rows[static_cast<std::size_t>(i)];
    file.write_line(kestrine::base::plain_number_text(row[0]) + " " + number_text(row[2], "0.00"));
  }
  file.finish();
  return true;
}

bool output_electrode_station_file(const OutputSelectionState& records, const TwoDLineGeometry& g,
                                   float core_depth, const std::filesystem::path& folder,
                                   std::string_view base_file_name, std::string_view) {
  const geometry::SortedElectrodeList& electrodes = records.sorted_electrodes;
  const std::string name = std::string(base_file_name) + ".stn";
  const std::filesystem::path path = folder / name;
  const auto& first = electrodes.rows.at(1);
  const auto& last = electrodes.rows.at(static_cast<std::size_t>(electrodes.count));
  const double dx = last[3] - first[3], dy = last[4] - first[4];
  const double length = std::sqrt(dx * dx + dy * dy);

  LineSectionGeometry section;
  if (length > 0) {
    double cosine = dy / length;
    section.azimuth =
        static_cast<float>(util::angle_from_components(dx / length, cosine) * kRadiansToDegrees);
    OutputFile file(path);
    file.write_line("       Stn      GridE      GridN       Elev");
    for (int32_t i = 1; i <= electrodes.count; ++i) {
      const auto& row = electrodes.rows[static_cast<std::size_t>(i)];
      file.write_line(number_cell(row[0], "0.0", 10) + " " + number_cell(row[3], "0.0", 10) + " " +
                      number_cell(row[4], "0.0", 10) + " " + number_cell(row[2], "0.00", 10));
    }
    file.finish();
    section.station_file = name;
  }
  const double lowest = g.elevation_nodes.at(0);
  const double highest = g.elevation_nodes.at(static_cast<std::size_t>(g.elevation_node_count) - 1);
  section.start_station = static_cast<float>(first[0]);
  section.end_station = static_cast<float>(last[0]);
  section.origin_x = first[3];
  section.origin_y = first[4];
  section.reference_elevation = static_cast<float>(highest);
  section.bottom = static_cast<float>(lowest - core_depth);
  section.top = static_cast<float>(highest);
  set_line_section(section);
  return !section.station_file.empty();
}

}  // namespace orvex::output
