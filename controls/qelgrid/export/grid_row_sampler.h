// Sampling one row of the work grid for the grid writer. On the work grid's own cell
// centres, where every export samples it, a point takes its cell's value as stored (a
// cell without a value stays -1.0E32): the cells of that row are read through the
// numerical library's row reader (GRDRDL). Points elsewhere take the library's point
// values (GRDVALD, file mode). GRDVALD is not used on cell centres because its rule
// takes such a point from the cell one column west and one row south, by which a cell
// without a value gets one made from its neighbours and the cell north-east of it
// loses its own.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qelgrid::gridexport {

// Fills values (one per point) and returns the library's status: 0, or negative when
// nothing could be read.
using GridRowSampler =
    std::function<int32_t(const std::string& work_grid, const viewer::GridIntegerHeader& ihdr,
                          const viewer::GridRealHeader& dhdr, std::span<const double> x,
                          std::span<const double> y, std::span<float> values)>;

// The points as cells of one row of the delivered grid (DHDR 17 to 22, IHDR 14 and 15):
// that row, counted from 0 at the south, and the column of each point; none unless
// every point lies within a thousandth of a cell of a cell centre of the same row.
struct CellCentreRow {
  int32_t row = 0;
  std::vector<int32_t> columns;
};
std::optional<CellCentreRow> cell_centre_row(const viewer::GridIntegerHeader& ihdr,
                                             const viewer::GridRealHeader& dhdr,
                                             std::span<const double> x, std::span<const double> y);

// The sampler through the bound library; -1 while its routines are not bound.
GridRowSampler library_row_sampler();

}  // namespace qelgrid::gridexport
