// Free format: records in the framing of sequential unformatted files, each record's
// bytes between two 4-byte counts of them. One header record of the extents, cell
// sizes and dummy, then one record per row from south to north.
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"

namespace qelgrid::gridexport {

namespace {

constexpr int32_t kHeaderRecordBytes = 52;

void write_free_format_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  kestrine::base::LittleEndianBytes b;
  b.i32(kHeaderRecordBytes);
  for (const double v : {g.xmin, g.xmax, g.ymin, g.ymax, g.dx, g.dy}) b.f64(v);
  b.f32(g.znull);
  b.i32(kHeaderRecordBytes);
  file.write(b.view());
}

std::optional<std::string> free_format_refusal(const OutputGrid& g, const GridHeaderContext&) {
  // A record's length is a 4-byte count.
  if (int64_t{g.nx} * 4 > INT32_MAX)
    return "An error occurred while writing the grid header: a row of " + std::to_string(g.nx) +
           " values is too long for a free format record";
  return std::nullopt;
}

}  // namespace

const GridFormatWriter free_format_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = free_format_refusal,
    .prepare = nullptr,
    .write_header = write_free_format_header,
    .write_row = write_framed_singles,
};

extern const GridOutputFormatRecord free_format_output_format{
    .code = kFreeFormat,
    .menu_index = 3,
    .menu_caption = "Free Format",
    .extension = "grd",
    .filter = "Free format grid files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &free_format_grid_writer,
};

}  // namespace qelgrid::gridexport
