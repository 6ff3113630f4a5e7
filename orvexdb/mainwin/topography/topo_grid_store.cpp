#include "mainwin/topography/topo_grid_store.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_open_close.h"
#include "display/image/display_grid_calls.h"
#include "display/image/grid_header.h"

#include "base/byte_order.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "dao/transaction.h"
#include "debuglog/ignore_failure.h"
#include "paths/path_names.h"
#include "paths/temp_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace orvex::mainwin {

const char* const kCreateTopographyGridsSql =
    "CREATE TABLE [Topography Grids] (ID COUNTER,Name TEXT(255),CoordType LONG,XOrigin "
    "DOUBLE,YOrigin DOUBLE,XCell DOUBLE,YCell DOUBLE,ZNull DOUBLE,NumXCells LONG,NumYCells "
    "LONG,CellValues LONGBINARY)";

namespace {

using kestrine::dao::Value;

constexpr int32_t kRowsFromTop = -2;  // storage sense of a grid stored north row first
constexpr std::streamoff kWorkGridHeaderBytes = 512;

std::string status_text(int32_t status) { return " (status " + std::to_string(status) + ")"; }

}  // namespace

std::optional<TopoGridDescription> describe_grid_file(const std::string& path) {
  display::GridHeader h;
  display::GridText text = display::make_grid_text();
  if (display::read_grid_header(path, h, text) != 0) return std::nullopt;
  TopoGridDescription d;
  d.x_min = h.d(1);
  d.x_max = h.d(2);
  d.y_min = h.d(3);
  d.y_max = h.d(4);
  d.cell_x = h.d(5);
  d.cell_y = h.d(6);
  d.z_null = static_cast<float>(h.d(7));
  d.z_min = static_cast<float>(h.d(10));
  d.z_max = static_cast<float>(h.d(11));
  d.columns = h.i(8);
  d.rows = h.i(9);
  return d;
}

std::vector<float> convert_topo_grid_cells(const std::string& path,
                                           const TopoGridDescription& grid) {
  display::GridHeader h;
  display::GridText text = display::make_grid_text();
  int32_t status = display::read_grid_header(path, h, text);
  if (status != 0) throw std::runtime_error("The grid file cannot be read" + status_text(status));
  // The working grid goes whatever happens to the import.
  const kestrine::paths::ScopedTempFile work("~QZ");
  status = display::read_grid_window(path, work.path(), h, grid.x_min, grid.x_max, 1, grid.y_min,
                                     grid.y_max, 1);
  if (status != 0)
    throw std::runtime_error("The grid could not be converted" + status_text(status));
  status = display::read_grid_header(work.path(), h, text);
  if (status != 0)
    throw std::runtime_error("The converted grid cannot be read" + status_text(status));
  const int32_t columns = h.i(8), rows = h.i(9);
  // The row is described by the selection; cells of another shape would be misplaced.
  if (columns != grid.columns || rows != grid.rows)
    throw std::runtime_error("The converted grid has " + std::to_string(columns) + " by " +
                             std::to_string(rows) + " cells instead of " +
                             std::to_string(grid.columns) + " by " + std::to_string(grid.rows));
  const size_t width = static_cast<size_t>(columns);
  std::vector<float> file_cells(width * static_cast<size_t>(rows));
  {
    std::ifstream in(work.path(), std::ios::binary);
    in.seekg(kWorkGridHeaderBytes);
    in.read(reinterpret_cast<char*>(file_cells.data()),
            static_cast<std::streamsize>(file_cells.size() * sizeof(float)));
    if (!in) throw std::runtime_error("The converted grid is shorter than its header says");
  }
  if (h.i(6) == kRowsFromTop) return file_cells;
  std::vector<float> cells(file_cells.size());
  for (size_t row = 0; row < static_cast<size_t>(rows); ++row)
    std::memcpy(&cells[row * width], &file_cells[(static_cast<size_t>(rows) - 1 - row) * width],
                width * sizeof(float));
  return cells;
}

std::vector<uint8_t> topo_grid_blob(const std::vector<float>& cells) {
  // The host stores least significant byte first (byte_order.h checks it), as the column does.
  std::vector<uint8_t> blob(cells.size() * sizeof(float));
  if (!blob.empty()) std::memcpy(blob.data(), cells.data(), blob.size());
  return blob;
}

void store_topo_grid(const std::string& path, const TopoGridDescription& grid,
                     bool map_coordinates) {
  const std::vector<float> cells = convert_topo_grid_cells(path, grid);
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  const std::string name = kestrine::paths::file_name_of_path(path);
  db::close_table_recordset(survey.topography_grids);
  try {
    kestrine::dao::Transaction transaction(db);
    if (db::table_exists(db, "Topography Grids") != -1) {
      kestrine::dao::layer_state().current_sql = kCreateTopographyGridsSql;
      db.Execute(kCreateTopographyGridsSql);
    }
    std::vector<Value> values = {Value(name),
                                 Value(map_coordinates ? 1 : 0),
                                 Value(grid.x_min),
                                 Value(grid.y_min),
                                 Value(grid.cell_x),
                                 Value(grid.cell_y),
                                 Value(static_cast<double>(grid.z_null)),
                                 Value(grid.columns),
                                 Value(grid.rows),
                                 Value(topo_grid_blob(cells))};
    auto existing =
        db::open_kept(db, "SELECT ID FROM [Topography Grids] WHERE Name = ?", {Value(name)});
    if (existing.IsEOF()) {
      db::execute_kept(db,
                       "INSERT INTO [Topography Grids] (Name, CoordType, XOrigin, YOrigin, "
                       "XCell, YCell, ZNull, NumXCells, NumYCells, CellValues) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?)",
                       values);
    } else {
      values.push_back(existing.Fields("ID").value());
      existing.Close();
      db::execute_kept(db,
                       "UPDATE [Topography Grids] SET Name = ?, CoordType = ?, XOrigin = ?, "
                       "YOrigin = ?, XCell = ?, YCell = ?, ZNull = ?, NumXCells = ?, NumYCells = "
                       "?, CellValues = ? WHERE ID = ?",
                       values);
    }
    db::append_audit_record("Topo Grids Table", commands::audit_user(),
                            "Topo grid imported from: " + path);
    transaction.commit();
  } catch (const std::exception&) {
    // The table's shared recordset stays usable after a failed import.
    if (db::has_table(db, "Topography Grids"))
      kestrine::debuglog::ignore_failure("the import's own error is the one to report",
                                         [&] { dbmaint::open_topography_grids(survey); });
    throw;
  }
  // The shared recordset sees the new row; the grids load again at the next look-up.
  dbmaint::open_topography_grids(survey);
}

}  // namespace orvex::mainwin
