// ArcInfo ASCII grid: six keyword lines, then the rows from north to south on lines of
// up to five values. The format holds one cell size, so unequal sizes are refused.
#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/text_grid_rows.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::gridexport {

namespace {

// Cell sizes this close count as one: sizes computed from the same limits differ in
// their last bits.
constexpr double kCellSizeTolerance = 1e-9;

std::optional<std::string> arcinfo_refusal(const OutputGrid& g, const GridHeaderContext&) {
  const double scale = std::max(std::fabs(g.dx), std::fabs(g.dy));
  if (std::fabs(g.dx - g.dy) <= kCellSizeTolerance * scale) return std::nullopt;
  return std::string("The output cell x and y sizes must be identical for ARC output");
}

void write_arcinfo_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  g.znull = text_grid_null(g.znull);
  file.write_line("ncols " + double_number_line(g.nx));
  file.write_line("nrows " + double_number_line(g.ny));
  file.write_line("xllcorner " + double_number_line(g.xmin - g.dx / 2));
  file.write_line("yllcorner " + double_number_line(g.ymin - g.dy / 2));
  file.write_line("cellsize " + double_number_line(g.dx));
  file.write_line("nodata_value " + single_number_line(g.znull));
}

void write_arcinfo_row(GridOutputFile& file, const OutputGrid& g, const GridRow& row) {
  write_pattern_value_lines(file, row.values, g.znull);
}

}  // namespace

const GridFormatWriter arcinfo_grid_writer{
    .row_order = RowOrder::NorthToSouth,
    .header_extension = {},
    .refusal = arcinfo_refusal,
    .prepare = nullptr,
    .write_header = write_arcinfo_header,
    .write_row = write_arcinfo_row,
};

extern const GridOutputFormatRecord arcinfo_output_format{
    .code = kArcInfoFormat,
    .menu_index = 6,
    .menu_caption = "ArcInfo",
    .extension = "asc",
    .filter = "ASC files (*.asc)|*.asc|All files (*.*)|*.*",
    .grid_writer = &arcinfo_grid_writer,
};

}  // namespace qelgrid::gridexport
