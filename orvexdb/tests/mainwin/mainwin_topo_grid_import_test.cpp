// "Select elevation grid" and Import Data > "Topography Grid": grids written by another
// program stored as [Topography Grids] rows (description, cells north row first), the
// replacement by file name, the refusals, a failed conversion and the main command.
#include "import_menu_test_support.h"

#include "../support/temp_folder_override.h"

#include "dbmaint/topography/topo_grid_list.h"
#include "mainwin/topography/select_grid_dialog.h"
#include "mainwin/topography/topo_grid_store.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

using Audit = std::vector<std::pair<std::string, std::string>>;

class TopoGridImportTest : public ImportMenuTest {
 protected:
  static std::string gdal_grid(const std::string& name) {
    return kestrine::testing::testdata("gdal-grids/" + name).string();
  }
  // The stored row's cells, rows from the north.
  std::vector<float> stored_cells(const std::string& name) {
    auto rs = db().OpenRecordset("SELECT CellValues FROM [Topography Grids] WHERE Name = ?",
                                 {Value(name)});
    const Value blob = rs.Fields(0).value();
    const auto& bytes = blob.as_bytes();
    std::vector<float> cells(bytes.size() / 4);
    std::memcpy(cells.data(), bytes.data(), cells.size() * 4);
    return cells;
  }
  double stored(const std::string& name, const std::string& column) {
    return value_where("Topography Grids", column, "Name = ?", {Value(name)}).as_double();
  }
  std::vector<std::string> temp_files_left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_))
      names.push_back(e.path().filename().string());
    return names;
  }

  std::string temp_ = path("temp");
  orvex::testing::TempFolderOverride temp_override_{temp_};
};

TEST_F(TopoGridImportTest, GridsOfOtherWritersStoreTheirCellsNorthRowFirst) {
  // Every file holds 7 x 5 cells of 10 r + c + 0.25 (r from the north), one missing; the
  // BIL grid holds them rounded to whole numbers.
  const struct {
    const char* file;
    double cell_y, south_row;
    double tolerance;
    bool map_coordinates;
  } cases[] = {
      {"surfer7.grd", 50, 6999775, 1e-4, true},
      {"arcinfo.asc", 25, 6999887.5, 1e-4, false},
      {"surfer6.grd", 50, 6999775, 1e-4, false},
      {"ermapper.ers", 50, 6999775, 1e-4, true},
  };
  ASSERT_FALSE(file_has_table("Topography Grids"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    prompt_->clear();
    SelectGridDialog dialog;
    dialog.choose(gdal_grid(c.file));
    ASSERT_EQ(dialog.topo_image_text(), c.file);
    dialog.map_coordinates = c.map_coordinates;
    util::util_state().dialog_cancelled = -1;
    dialog.import_grid();
    EXPECT_EQ(shown(), std::vector<std::string>{"The grid file has been imported"});
    EXPECT_EQ(util::util_state().dialog_cancelled, 0);
    EXPECT_EQ(stored(c.file, "NumXCells"), 7);
    EXPECT_EQ(stored(c.file, "NumYCells"), 5);
    EXPECT_EQ(stored(c.file, "XCell"), 25);
    EXPECT_EQ(stored(c.file, "YCell"), c.cell_y);
    EXPECT_DOUBLE_EQ(stored(c.file, "XOrigin"), 500012.5);
    EXPECT_DOUBLE_EQ(stored(c.file, "YOrigin"), c.south_row);
    EXPECT_EQ(stored(c.file, "CoordType"), c.map_coordinates ? 1 : 0);
    EXPECT_FLOAT_EQ(static_cast<float>(stored(c.file, "ZNull")), dialog.description().z_null);
    const std::vector<float> cells = stored_cells(c.file);
    ASSERT_EQ(cells.size(), 35u);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 7; ++col) {
        const float v = cells[static_cast<size_t>(r * 7 + col)];
        if (r == 2 && col == 3)
          EXPECT_TRUE(!(v > -1e30f) || v == dialog.description().z_null) << v;
        else
          EXPECT_NEAR(v, 10 * r + col + 0.25, c.tolerance) << "row " << r << " column " << col;
      }
  }
  // The first import made the table with its columns in the stored order.
  auto rs = db().OpenRecordset("SELECT * FROM [Topography Grids]");
  std::vector<std::string> columns;
  for (int i = 0; i < rs.FieldCount(); ++i) columns.push_back(rs.Fields(i).name());
  EXPECT_EQ(columns,
            (std::vector<std::string>{"ID", "Name", "CoordType", "XOrigin", "YOrigin", "XCell",
                                      "YCell", "ZNull", "NumXCells", "NumYCells", "CellValues"}));
  EXPECT_EQ(dbmaint::topo_grid_list().stored_count, 4);
  EXPECT_EQ(dbmaint::topo_grid_list().loaded_count, 0);
  EXPECT_TRUE(survey().topography_grids.open);
  EXPECT_EQ(audit_rows().back(),
            (std::pair<std::string, std::string>{
                "Topo Grids Table", "Topo grid imported from: " + gdal_grid("ermapper.ers")}));
  EXPECT_TRUE(temp_files_left().empty());
}

TEST_F(TopoGridImportTest, SameFileNameFromAnotherFolderReplacesTheRowKeepingItsId) {
  for (const char* folder : {"first", "second"}) {
    std::filesystem::create_directories(path(folder));
    std::filesystem::copy_file(gdal_grid("arcinfo.asc"), path(std::string(folder) + "/dem.asc"));
  }
  SelectGridDialog dialog;
  dialog.choose(path("first/dem.asc"));
  dialog.import_grid();
  const double id = stored("dem.asc", "ID");
  dialog.choose(path("second/dem.asc"));
  dialog.map_coordinates = true;
  dialog.import_grid();
  EXPECT_EQ(count_rows("Topography Grids"), 1);
  EXPECT_EQ(stored("dem.asc", "ID"), id);
  EXPECT_EQ(stored("dem.asc", "CoordType"), 1);
  EXPECT_EQ(audit_rows().back().second, "Topo grid imported from: " + path("second/dem.asc"));
}

TEST_F(TopoGridImportTest, RefusalsAndFailuresWriteNothing) {
  SelectGridDialog dialog;
  dialog.import_grid();  // nothing selected: no message
  EXPECT_TRUE(shown().empty());

  // A file that is no grid keeps the earlier choice and says nothing.
  dialog.choose(gdal_grid("arcinfo.asc"));
  write_file("notes.txt", "not a grid\n");
  dialog.choose(path("notes.txt"));
  EXPECT_EQ(dialog.topo_image_text(), "arcinfo.asc");
  EXPECT_TRUE(shown().empty());

  TopoGridDescription zero_cell = dialog.description();
  zero_cell.cell_x = 0;
  TopoGridDescription no_rows = dialog.description();
  no_rows.rows = 0;
  for (const TopoGridDescription& d : {zero_cell, no_rows}) {
    prompt_->clear();
    dialog.take_grid(gdal_grid("arcinfo.asc"), d);
    dialog.import_grid();
    EXPECT_EQ(shown(), std::vector<std::string>{"The grid file is not valid"});
  }
  EXPECT_FALSE(file_has_table("Topography Grids"));

  // A grid whose cells the library cannot convert (16-bit BIL), and a conversion that
  // delivers another shape than the description, are import errors: no row, no message of
  // success, no temporary file left.
  TopoGridDescription wrong = *describe_grid_file(gdal_grid("arcinfo.asc"));
  wrong.columns = 9;
  SelectGridDialog bil;
  bil.choose(gdal_grid("esri_int16.bil"));
  ASSERT_EQ(bil.description().columns, 7);
  struct Failure {
    SelectGridDialog* dialog;
    const char* what;
  };
  dialog.take_grid(gdal_grid("arcinfo.asc"), wrong);
  for (const Failure& f : {Failure{&bil, "16-bit cells"}, Failure{&dialog, "another shape"}}) {
    SCOPED_TRACE(f.what);
    prompt_->clear();
    util::util_state().dialog_cancelled = -1;
    f.dialog->import_grid();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("An error occurred while loading the grid: ", 0), 0u) << shown()[0];
    EXPECT_EQ(util::util_state().dialog_cancelled, -1);
    EXPECT_FALSE(file_has_table("Topography Grids"));
    EXPECT_TRUE(temp_files_left().empty());
    EXPECT_TRUE(audit_rows().empty());
  }
}

TEST_F(TopoGridImportTest, MainCommandRecomputesOnlyAfterAGridWasStored) {
  import_menu_window().show_select_grid = [] {};
  menu_import_topo_grid(services_);
  EXPECT_TRUE(calls_.empty());

  import_menu_window().show_select_grid = [] {
    SelectGridDialog dialog;
    dialog.choose(gdal_grid("surfer7.grd"));
    dialog.import_grid();
  };
  menu_import_topo_grid(services_);
  EXPECT_EQ(calls_, (std::vector<std::string>{"plot points", "show node -1"}));
  EXPECT_EQ(dbmaint::topo_grid_list().stored_count, 1);
  EXPECT_EQ(dbmaint::topo_grid_list().loaded_count, 0);

  calls_.clear();
  util::util_state().program_busy = true;
  menu_import_topo_grid(services_);
  EXPECT_TRUE(calls_.empty());
  util::util_state().program_busy = false;
}

}  // namespace
}  // namespace orvex::mainwin::testing
