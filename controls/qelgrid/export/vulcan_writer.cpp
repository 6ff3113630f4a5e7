// Vulcan/Micromine: a header of 74 Doubles (the counts, cell sizes, extents and value
// range, then 64 zeros) and the rows from south to north as Doubles, -1.0E8 (this
// format's null) where a cell has no value.
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"

namespace qelgrid::gridexport {

namespace {

constexpr double kVulcanNull = -1.0E8;
constexpr int kZeroDoubles = 64;

void write_vulcan_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  kestrine::base::LittleEndianBytes b;
  for (const double v :
       {static_cast<double>(g.nx), static_cast<double>(g.ny), g.dx, g.dy, g.xmin, g.xmax, g.ymin,
        g.ymax, static_cast<double>(g.zmin), static_cast<double>(g.zmax)})
    put_double(b, v);
  for (int i = 0; i < kZeroDoubles; ++i) put_double(b, 0);
  file.write(b.view());
}

void write_vulcan_row(GridOutputFile& file, const OutputGrid&, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  for (const float v : row.values)
    put_double(b, v > kVulcanNull ? static_cast<double>(v) : kVulcanNull);
  file.write(b.view());
}

}  // namespace

const GridFormatWriter vulcan_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_vulcan_header,
    .write_row = write_vulcan_row,
};

extern const GridOutputFormatRecord vulcan_output_format{
    .code = kVulcanMicromineFormat,
    .menu_index = 11,
    .menu_caption = "Vulcan/Micromine",
    .extension = "grd",
    .filter = "Vulcan/Micromine files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &vulcan_grid_writer,
};

}  // namespace qelgrid::gridexport
