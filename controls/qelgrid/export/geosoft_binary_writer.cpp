// Geosoft binary grid: the 512-byte header the numerical library reads as its format 2,
// then the rows from south to north of nx 4-byte reals as sampled (-1.0E32, this
// format's dummy, where a cell has no value).
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"

namespace qelgrid::gridexport {

namespace {

void write_geosoft_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  kestrine::base::LittleEndianBytes b;
  b.i32(4);     // bytes per value
  b.i32(2);     // values are floating point
  b.i32(g.nx);  // values per row
  b.i32(g.ny);  // rows
  b.i32(1);     // stored by rows
  b.f64(g.dx);
  b.f64(g.dy);
  b.f64(g.xmin);
  b.f64(g.ymin);
  b.f64(0);                              // rotation
  b.f64(0);                              // base added to values
  b.f64(1);                              // multiplier of values
  b.text(std::string(48, ' '));          // label
  b.text(std::string(16, ' '));          // map name
  for (int i = 0; i < 5; ++i) b.i32(0);  // projection, x, y and z units, valid points
  b.f32(g.zmin);
  b.f32(g.zmax);
  b.f32(kSampledDummy);                       // median
  b.f32(kSampledDummy);                       // mean
  b.f64(static_cast<double>(kSampledDummy));  // variance
  b.i32(0);                                   // process flag
  b.text(std::string(324, ' '));
  file.write(b.view());
}

}  // namespace

const GridFormatWriter geosoft_binary_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_geosoft_header,
    .write_row = write_sampled_singles,
};

extern const GridOutputFormatRecord geosoft_binary_output_format{
    .code = kGeosoftBinaryFormat,
    .menu_index = 1,
    .menu_caption = "Geosoft Binary",
    .extension = "grd",
    .filter = "Geosoft binary files (*.grd)|*.grd|All files (*.*)|*.*",
    .grid_writer = &geosoft_binary_grid_writer,
};

}  // namespace qelgrid::gridexport
