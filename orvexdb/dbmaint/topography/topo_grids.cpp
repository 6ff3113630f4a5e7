#include "dbmaint/topography/topo_grids.h"

#include "db/survey_database.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/point_transform.h"
#include "util/runtime/support_libraries.h"

#include "dao/bulk_write.h"
#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "qelmath_calls/qelmath_calls.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace orvex::dbmaint {

namespace {

constexpr double kUnset = -1e32;
constexpr double kUnsetLimit = -1e30;
constexpr int32_t kGeosoftGridFormat = 2;
constexpr int32_t kNorthRowFirst = -2;

bool is_set(double x, double y) { return x > kUnsetLimit && y > kUnsetLimit; }

// The one test of a grid value, shared by the elevation look-up and the station update
// so that both treat the same values as ground.
bool is_ground(float value, const TopoGrid& grid) {
  return value > kUnsetLimit && value != grid.ZNull;
}

kestrine::dao::Value required(kestrine::dao::Recordset& rs, const char* column) {
  kestrine::dao::Value v = rs.Fields(column).value();
  if (v.is_null()) throw std::runtime_error(std::string("The grid's ") + column + " is Null");
  return v;
}

TopoGrid read_grid_row(kestrine::dao::Recordset& rs) {
  TopoGrid g;
  g.CoordType = required(rs, "CoordType").as_long();
  g.Name = required(rs, "Name").as_text();
  g.XOrigin = required(rs, "XOrigin").as_double();
  g.YOrigin = required(rs, "YOrigin").as_double();
  g.XCell = required(rs, "XCell").as_double();
  g.YCell = required(rs, "YCell").as_double();
  g.NumXCells = required(rs, "NumXCells").as_long();
  g.NumYCells = required(rs, "NumYCells").as_long();
  g.ZNull = required(rs, "ZNull").as_single();
  if (g.NumXCells < 1 || g.NumYCells < 1) throw std::runtime_error("The grid has no cells");
  const std::size_t cells =
      static_cast<std::size_t>(g.NumXCells) * static_cast<std::size_t>(g.NumYCells);
  const kestrine::dao::Value blob = required(rs, "CellValues");
  const auto& bytes = blob.as_bytes();
  if (bytes.size() < cells * sizeof(float))
    throw std::runtime_error("The grid's cell values are shorter than its " +
                             std::to_string(g.NumXCells) + " by " + std::to_string(g.NumYCells) +
                             " cells");
  g.CellValues.resize(cells);
  std::memcpy(g.CellValues.data(), bytes.data(), cells * sizeof(float));
  for (float& v : g.CellValues)
    if (v == g.ZNull) v = static_cast<float>(kUnset);
  g.XMax = g.XOrigin + (g.NumXCells - 1) * g.XCell;
  g.YMax = g.YOrigin + (g.NumYCells - 1) * g.YCell;
  g.IHDR[0] = kGeosoftGridFormat;
  g.IHDR[5] = kNorthRowFirst;
  g.IHDR[7] = g.IHDR[13] = g.NumXCells;
  g.IHDR[8] = g.IHDR[14] = g.NumYCells;
  for (int offset : {0, 16}) {
    g.DHDR[offset + 0] = g.XOrigin;
    g.DHDR[offset + 1] = g.XMax;
    g.DHDR[offset + 2] = g.YOrigin;
    g.DHDR[offset + 3] = g.YMax;
    g.DHDR[offset + 4] = g.XCell;
    g.DHDR[offset + 5] = g.YCell;
  }
  return g;
}

// The local or map point in the other system through the survey transform.
void convert(bool to_map, double& x, double& y) {
  const geometry::PointTransform& t = geometry::geometry_state().survey_transform;
  if (t.x_scale == 0 || t.y_scale == 0)
    throw std::runtime_error("The survey transform has a zero scale");
  double z = kUnset;
  geometry::apply_point_transform(
      t, to_map ? geometry::transform_forward : geometry::transform_inverse, x, y, z);
}

}  // namespace

void load_topo_grids() {
  TopoGridList& list = topo_grid_list();
  list.grids.clear();
  list.loaded_count = 0;
  kestrine::dao::Recordset& rs = db::survey_database().topography_grids.rs;
  try {
    if (rs.IsBOF() && rs.IsEOF()) return;
    rs.MoveFirst();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      list.grids.push_back(read_grid_row(rs));
      list.loaded_count = static_cast<int32_t>(list.grids.size());
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while loading the topo grids from the database: ", e);
  }
}

float topo_grid_value(const TopoGrid& grid, double x, double y) {
  const auto grdvald = util::load_qelmath() ? kestrine::qelmath::qelmath_calls().GRDVALD : nullptr;
  if (!grdvald) throw std::runtime_error("The numerical library is not available");
  const int32_t from_memory = 1;
  const int32_t one_point = 1;
  float value = static_cast<float>(kUnset);
  int32_t status = 0;
  grdvald(&from_memory, grid.Name.data(), static_cast<int32_t>(grid.Name.size()), grid.IHDR.data(),
          grid.DHDR.data(), grid.CellValues.data(), &one_point, &x, &y, &value, &status);
  return value;
}

void get_topo_elevation(double local_x, double local_y, double map_x, double map_y,
                        float& elevation) {
  elevation = static_cast<float>(kUnset);
  TopoGridList& list = topo_grid_list();
  if (db::survey_database().topography_grids.open && list.stored_count > 0 &&
      list.loaded_count == 0)
    load_topo_grids();
  try {
    for (int32_t i = 0; i < list.loaded_count; ++i) {
      const TopoGrid& grid = list.grids[static_cast<std::size_t>(i)];
      const bool map_grid = grid.CoordType != 0;
      const double own_x = map_grid ? map_x : local_x;
      const double own_y = map_grid ? map_y : local_y;
      if (is_set(own_x, own_y)) {
        const float v = topo_grid_value(grid, own_x, own_y);
        if (is_ground(v, grid)) {
          elevation = v;
          return;
        }
      }
      double x = map_grid ? local_x : map_x;
      double y = map_grid ? local_y : map_y;
      if (!is_set(x, y)) continue;
      convert(map_grid, x, y);
      const float v = topo_grid_value(grid, x, y);
      if (is_ground(v, grid)) elevation = v;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while generating the topo grid values: ", e);
  }
}

void set_station_elevations_from_topo() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.stations.open) return;
  kestrine::dao::Recordset& rs = survey.stations.rs;
  const TopoGridList& list = topo_grid_list();
  kestrine::debuglog::ignore_failure("the stations updated so far keep their grid elevations", [&] {
    if (rs.IsBOF() && rs.IsEOF()) return;
    kestrine::dao::BulkWrite scope(survey.database);
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      for (int32_t i = 0; i < list.loaded_count; ++i) {
        const TopoGrid& grid = list.grids[static_cast<std::size_t>(i)];
        const bool map_grid = grid.CoordType != 0;
        const kestrine::dao::Value x = rs.Fields(map_grid ? "MapX" : "LocalX").value();
        const kestrine::dao::Value y = rs.Fields(map_grid ? "MapY" : "LocalY").value();
        if (x.is_null() || y.is_null() || !is_set(x.as_double(), y.as_double())) continue;
        const float v = topo_grid_value(grid, x.as_double(), y.as_double());
        if (!is_ground(v, grid)) continue;
        kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Edit);
        rs.Fields("Elevation") = kestrine::dao::Value(v);
        row.update();
        break;
      }
    }
    scope.Commit();
  });
}

}  // namespace orvex::dbmaint
