// A survey database with the recordsets the location upkeep uses opened, the numerical
// library found as the program finds it, and helpers that add stations, readings and
// topography grids sampled from a plane.
#pragma once

#include "survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include "dao/dao.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::dbmaint::testing {

using kestrine::dao::Value;

// z = a + b x + c y: a plane, so that a grid's interpolated values are known exactly.
struct Plane {
  double a = 0, b = 0, c = 0;
  double at(double x, double y) const { return a + b * x + c * y; }
};

class LocationTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    open_recordsets();
  }

  void open_recordsets() {
    auto& s = survey();
    db::open_table_recordset(s, s.stations,
                             "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
    db::open_table_recordset(s, s.locations,
                             "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine,Station");
    db::open_table_recordset(s, s.transforms, "SELECT * FROM [Transform Table]");
    db::reopen_readings_recordset();
  }

  void station(const std::string& line, double st, double lx, double ly, double mx, double my,
               double z) {
    db().Execute(
        "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
        "Elevation) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(++station_ids_), Value(line), Value(st), Value(lx), Value(ly), Value(mx), Value(my),
         Value(z)});
    survey().stations.rs.Requery();
  }

  // The transform row: rotation (degrees), scales, local and map origins.
  void transform(double rotation, double x_scale, double y_scale, double lx0 = 0, double ly0 = 0,
                 double mx0 = 0, double my0 = 0) {
    db().Execute("DELETE * FROM [Transform Table]");
    db().Execute(
        "INSERT INTO [Transform Table] (ID, TransformName, MapRotation, LocalXorigin, MapXorigin, "
        "MapXscale, LocalYorigin, MapYorigin, MapYscale, MapZscale, MapZshift) VALUES (1, "
        "'Current', ?, ?, ?, ?, ?, ?, ?, 1, 0)",
        {Value(rotation), Value(lx0), Value(mx0), Value(x_scale), Value(ly0), Value(my0),
         Value(y_scale)});
    survey().transforms.rs.Requery();
  }

  // Adds a row of the named columns to the table.
  void insert_row(const std::string& table,
                  const std::vector<std::pair<std::string, Value>>& columns) {
    std::string names, marks;
    std::vector<Value> values;
    for (const auto& [name, value] : columns) {
      names += (names.empty() ? "" : ", ") + name;
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(value);
    }
    db().Execute("INSERT INTO [" + table + "] (" + names + ") VALUES (" + marks + ")", values);
  }
  // One value of the table's row whose key column holds `id`.
  Value cell(const std::string& table, const std::string& key, int32_t id,
             const std::string& column) {
    auto rs = db().OpenRecordset("SELECT " + column + " FROM [" + table + "] WHERE " + key + " = ?",
                                 {Value(id)});
    return rs.Fields(0).value();
  }

  // A reading with the given columns over a few defaults; returns its ReadingID.
  int32_t reading(const std::vector<std::pair<std::string, Value>>& columns) {
    std::map<std::string, Value> row = {{"Owner", Value(1)},
                                        {"DataMask", Value(0)},
                                        {"UseReading", Value(-1)},
                                        {"SurveyType", Value(1)},
                                        {"Gain", Value(1)}};
    for (const auto& [name, value] : columns) row[name] = value;
    insert_row("Readings Data Table", {row.begin(), row.end()});
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) AS M FROM [Readings Data Table]");
    return rs.Fields("M").value().as_long();
  }

  Value column(int32_t reading_id, const std::string& name) {
    return cell("Readings Data Table", "ReadingID", reading_id, name);
  }
  double number(int32_t reading_id, const std::string& name) {
    return column(reading_id, name).as_double();
  }

  void make_topography_table() {
    db().Execute(
        "CREATE TABLE [Topography Grids] (ID COUNTER, Name TEXT(255), CoordType LONG, XOrigin "
        "DOUBLE, YOrigin DOUBLE, XCell DOUBLE, YCell DOUBLE, NumXCells LONG, NumYCells LONG, "
        "ZNull DOUBLE, CellValues LONGBINARY)");
  }
  // A grid of nx by ny cells sampled from the plane, stored north row first; `cells`
  // overrides the values when given, and `blob_bytes` cuts the blob.
  void add_grid(int32_t coord_type, double x0, double y0, double cell, int32_t nx, int32_t ny,
                const Plane& plane, double znull = -9999, std::vector<float> cells = {},
                long blob_bytes = -1) {
    if (cells.empty()) {
      for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
          cells.push_back(static_cast<float>(plane.at(x0 + i * cell, y0 + (ny - 1 - j) * cell)));
    }
    kestrine::dao::Bytes blob(cells.size() * 4);
    std::memcpy(blob.data(), cells.data(), blob.size());
    if (blob_bytes >= 0) blob.resize(static_cast<std::size_t>(blob_bytes));
    db().Execute(
        "INSERT INTO [Topography Grids] (Name, CoordType, XOrigin, YOrigin, XCell, YCell, "
        "NumXCells, NumYCells, ZNull, CellValues) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Value("grid" + std::to_string(++grids_)), Value(coord_type), Value(x0), Value(y0),
         Value(cell), Value(cell), Value(nx), Value(ny), Value(znull), Value(std::move(blob))});
  }
  // The grid table's recordset and counts, as opening the database sets them.
  void open_topography() {
    auto& s = survey();
    db::open_table_recordset(s, s.topography_grids, "SELECT * FROM [Topography Grids]");
    topo_grid_list().stored_count = static_cast<int32_t>(row_count("Topography Grids"));
    topo_grid_list().loaded_count = 0;
  }

  int32_t station_ids_ = 0;
  int32_t grids_ = 0;
};

}  // namespace orvex::dbmaint::testing
