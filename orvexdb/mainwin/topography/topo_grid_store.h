// Storing a grid file of any format the numerical library reads as a row of
// [Topography Grids]: its description, its cells converted to 4-byte floats north row
// first, the row added or replaced by file name, and the grid list told to load again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

// What the dialog knows of the selected grid: the x of the west and east columns, the
// y of the south and north rows, cell sizes and counts, value range and dummy value.
struct TopoGridDescription {
  double x_min = 0, x_max = 0, cell_x = 0;
  int32_t columns = 0;
  double y_min = 0, y_max = 0, cell_y = 0;
  int32_t rows = 0;
  float z_min = 0, z_max = 0, z_null = 0;

  // Both cell sizes and both counts above 0.
  bool valid() const { return cell_x > 0 && cell_y > 0 && columns > 0 && rows > 0; }
};

// The description of a grid file from its header; nothing when the header cannot be read.
std::optional<TopoGridDescription> describe_grid_file(const std::string& path);

// The cells of the grid over the description's window, converted through a temporary
// working grid (removed on every path): rows from the north, each from the west. Throws
// std::runtime_error when the conversion fails or delivers another number of columns or
// rows than the description holds.
std::vector<float> convert_topo_grid_cells(const std::string& path,
                                           const TopoGridDescription& grid);

// The cells as the CellValues column holds them: little-endian 4-byte floats.
std::vector<uint8_t> topo_grid_blob(const std::vector<float>& cells);

// The statement that makes the table when the file has none.
extern const char* const kCreateTopographyGridsSql;

// Converts the grid, creates the table when missing and adds the row, or replaces the
// row of the same file name (its ID kept), in one transaction with the audit row
// "Topo grid imported from: <path>". Then the grid list loads the grids again at the next
// elevation look-up. Throws on failure, with nothing written.
void store_topo_grid(const std::string& path, const TopoGridDescription& grid,
                     bool map_coordinates);

}  // namespace orvex::mainwin
