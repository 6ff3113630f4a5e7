#include "export/ubc3d/dcip3d/dcip3d_topography_files.h"

#include "base/text.h"
#include "dbmaint/topography/topo_grids.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_control_files.h"
#include "export/ubc3d/dcip3d/dcip3d_free_items.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "paths/path_names.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::output {

namespace fs = std::filesystem;

namespace {

constexpr double kMissingElevation = -1e32;
constexpr int32_t kLocalFrame = 0;

// Rebuilds the station triangulation in local coordinates for the run and in map
// coordinates afterwards, also when the run fails.
class LocalTriangulationScope {
 public:
  explicit LocalTriangulationScope(bool local) : local_(local) {
    if (local_) rebuild(kLocalFrame);
  }
  ~LocalTriangulationScope() {
    if (local_) rebuild(geometry::frame_map);
  }
  LocalTriangulationScope(const LocalTriangulationScope&) = delete;
  LocalTriangulationScope& operator=(const LocalTriangulationScope&) = delete;

 private:
  static void rebuild(int32_t frame) {
    geometry::GeometryState& g = geometry::geometry_state();
    geometry::create_elevation_triangulation(frame, g.elevation, g.survey_transform);
  }
  bool local_;
};

// The surface at (x, y) in output coordinates: the triangulation's, replaced by a
// topography grid's where a grid holds the point.
double surface_elevation(double x, double y, bool local) {
  double z = kMissingElevation;
  if (!geometry::triangulated_elevation(geometry::geometry_state().elevation, x, y, z))
    z = kMissingElevation;
  float grid = static_cast<float>(kMissingElevation);
  if (local)
    dbmaint::get_topo_elevation(x, y, kMissingElevation, kMissingElevation, grid);
  else
    dbmaint::get_topo_elevation(kMissingElevation, kMissingElevation, x, y, grid);
  if (grid > -1e30f) z = grid;
  return z;
}

// 0 above the top node, else the first node (from 1) at or below the surface.
int32_t depth_index(double z, const std::vector<double>& z_nodes, double x, double y) {
  if (z_nodes.empty()) throw OutputError("The mesh has no vertical nodes");
  if (z > z_nodes.front()) return 0;
  for (std::size_t k = 0; k < z_nodes.size(); ++k)
    if (z >= z_nodes[k]) return static_cast<int32_t>(k + 1);
  throw OutputError("The surface at " + free_item(x) + "," + free_item(y) + " lies below the mesh");
}

}  // namespace

bool dcip3d_topography_due(const OutputSelectionState& selection, const OutputOptions& o) {
  const OutputWindowState& s = output_window_state();
  return selection.output_elevations.count > 0 && o.use_elevations == 1 &&
         s.mesh_node_lists[kMeshAxisZ].size() > 1;
}

void write_dcip3d_topography_files(const fs::path& folder, const OutputSelectionState& selection,
                                   int16_t use_output_transform,
                                   const geometry::PointTransform& output_transform,
                                   const OutputOptions& o) {
  if (!dcip3d_topography_due(selection, o)) return;
  const OutputWindowState& s = output_window_state();
  const std::string& stored = s.ubc3d_definitions.ubc_files[5];
  const bool user_file = user_topography_file(stored);
  const fs::path topo_path =
      folder / (user_file ? kestrine::paths::file_name_of_path(kestrine::base::trim_blanks(stored))
                          : "topo.dat");
  // Never write generated points over the user's own topography file.
  std::error_code same_error;
  const bool own_file =
      user_file && fs::exists(topo_path) &&
      fs::equivalent(topo_path, fs::path(std::string(kestrine::base::trim_blanks(stored))),
                     same_error);
  std::optional<OutputFile> topo;
  if (!own_file) topo.emplace(topo_path);
  OutputFile index(folder / "topo.idx");

  if (geometry::geometry_state().elevation.point_count < 1) {
    const OutputElevationList& points = selection.output_elevations;
    if (topo) {
      topo->write_line(free_item(points.count));
      for (int32_t p = 0; p < points.count; ++p) {
        const auto& row = points.rows[static_cast<std::size_t>(p)];
        topo->write_line(free_item(row[0]) + free_item(row[1]) + free_item(row[2]));
      }
    }
  } else {
    const bool local = o.coordinate_mode == 0;
    const LocalTriangulationScope scope(local);
    const MeshAxisDefinition& ax = s.mesh_axes[kMeshAxisX];
    const MeshAxisDefinition& ay = s.mesh_axes[kMeshAxisY];
    const int64_t nx = ax.cell_count(), ny = ay.cell_count();
    if (nx * ny > INT32_MAX)
      throw OutputError("The mesh has too many columns for the topography file");
    if (topo) topo->write_line(free_item(static_cast<int32_t>(nx * ny)));
    index.write_line(free_item(static_cast<int32_t>(nx)) + free_item(static_cast<int32_t>(ny)));
    for (int32_t i = 1; i <= nx; ++i)
      for (int32_t j = 1; j <= ny; ++j) {
        const double x = ax.node_positions[static_cast<std::size_t>(i - 1)];
        const double y = ay.node_positions[static_cast<std::size_t>(j - 1)];
        double lx = x, ly = y, lz = 0;
        if (use_output_transform != 0)
          geometry::apply_point_transform(output_transform, geometry::transform_inverse, lx, ly,
                                          lz);
        const double z = surface_elevation(lx, ly, local);
        const int32_t k = depth_index(z, s.mesh_axes[kMeshAxisZ].node_positions, x, y);
        if (topo) topo->write_line(free_item(x) + free_item(y) + free_item(z));
        index.write_line(free_item(i) + free_item(j) + free_item(k));
      }
  }
  if (topo) topo->finish();
  index.finish();
}

}  // namespace orvex::output
