// The data behind the site (plan) map: the distinct plot points of the used readings of
// every node and the current (C) and potential (P) electrode positions of every node
// (SiteMapData), the world-to-picture mapping fitted to the checked nodes (SiteMapView)
// and the flag that lets repeated refreshes skip an unchanged map.
#pragma once

#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::processing {

// Electrode entries 1..count by columns 0 owner ID, 1 x, 2 y, 3 z (entry 0 unused).
using ElectrodeTable = std::vector<std::array<double, 4>>;

struct SiteMapData {
  int16_t is_valid = 0;  // -1 after a complete build
  // The lists wait to be built for coordinate_mode: the node shown had none of the tree's
  // nodes checked, so the map showed none of them (build_waiting_site_map_data).
  bool waiting = false;
  int32_t coordinate_mode = 0;  // 1 map coordinates, otherwise the local grid
  int32_t plot_point_count = 0;
  std::vector<int32_t> plot_point_owner{0};
  // Points 1..count: [1] x, [2] y, [3] the largest SD at the position for TEM, else -99999.
  std::vector<std::array<double, 4>> plot_points{{0, 0, 0, 0}};
  int32_t c_electrode_count = 0;
  ElectrodeTable c_electrodes{{0, 0, 0, 0}};
  int32_t c_position_count = 0;
  std::vector<int32_t> c_position_index{0};
  int32_t p_electrode_count = 0;
  ElectrodeTable p_electrodes{{0, 0, 0, 0}};
  int32_t p_position_count = 0;
  std::vector<int32_t> p_position_index{0};
};

struct SiteMapView {
  float zoom = 0;  // 0: the next drawing derives base_extent afresh
  float base_extent = 0;
  double x_extent = 0, y_extent = 0;
  double x_centre = 0, y_centre = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double x_scale = 0, y_scale = 0;  // picture units per world unit
};

// Picture position of a world position after a drawing: the picture's y axis points down.
inline double picture_x(const SiteMapView& v, double x) { return (x - v.x_min) * v.x_scale; }
inline double picture_y(const SiteMapView& v, int height, double y) {
  return height - (y - v.y_min) * v.y_scale;
}

// Applies the transform forwards when asked to and it is active.
inline void transform_position(int16_t apply_transform, const geometry::PointTransform& t,
                               double& x, double& y, double& z) {
  if (apply_transform != 0 && t.active != 0)
    geometry::apply_point_transform(t, geometry::transform_forward, x, y, z);
}

// Fills both electrode lists of the data (c_ and p_), in one look at the readings.
using LocationLoader = std::function<void(int16_t mode, SiteMapData& data)>;

struct SiteMap {
  SiteMapData data;
  SiteMapView view;
  int16_t site_map_drawn = 0;  // -1 after a complete drawing
  // The electrode-location lookup of the database maintenance layer, installed by the
  // program; without it the electrode lists stay empty.
  LocationLoader initialise_locations;
};

// One distinct (Owner, x, y) of the used readings; has_x and has_y false for a Null.
struct PlotPointRow {
  int32_t owner = 0;
  bool has_x = false, has_y = false;
  double x = 0, y = 0;
  auto tie() const { return std::tie(owner, has_x, x, has_y, y); }
};

// The rows of `SELECT DISTINCT Owner,<x>,<y> FROM [Readings Data Table] WHERE
// UseReading=Yes ORDER BY Owner,<x>,<y>` in its order, from one forward pass over those
// columns and a sort by the whole row (Null first), which the plot points are listed from.
// False where the engine's order or a value could differ from the pass's: a column declared
// as another type, a value stored as another kind than its column's (the engine orders
// texts after every number), a Null node, or a read that fails; the query then lists them.
bool distinct_plot_point_rows(const std::string& x, const std::string& y,
                              std::vector<PlotPointRow>& rows);

// Builds the plot-point and electrode lists for the coordinate mode, then fits the view
// to the checked nodes of the tree. Returns at once while the lists are valid for that
// mode and none of them is empty. A failure is shown and keeps the earlier flags.
void initialise_site_map_data(const NodeTree& tree, int32_t coordinate_mode,
                              int16_t apply_transform, const geometry::PointTransform& transform);

// As initialise_site_map_data, for a node shown: where no node of the tree is checked the
// map shows none of the lists, so they wait, empty, until a use needs them (a node checked,
// elevations drawn, a pick or an export of the electrodes); the view is fitted as to none.
void initialise_site_map_data_when_shown(const NodeTree& tree, int32_t coordinate_mode,
                                         int16_t apply_transform,
                                         const geometry::PointTransform& transform);

// Builds the lists a show left waiting, for the mode it asked for; nothing when none wait.
// A failure is shown, and the lists stay as far as they were built.
void build_waiting_site_map_data();

// Fits the view to the plot points and potential electrodes of the checked nodes: a
// square extent about their middle (-1..1 when there is none, 100 across for a single
// position), zoom 0 and the map to be drawn again.
void reset_sitemap_data(const NodeTree& tree, int16_t apply_transform,
                        const geometry::PointTransform& transform);

}  // namespace orvex::processing
