// GeoTIFF Float32: the GeoTIFF header of a float image with GDAL's statistics and
// no-data tags, then the rows from north to south of nx Singles, -99999 where a cell
// has no value.
#include "qelgrid/export/geotiff_header.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"

#include "base/byte_order.h"

namespace qelgrid::gridexport {

namespace {

constexpr float kGeoTiffNull = -99999.0f;

GeoTiffImage float_image(const OutputGrid& g, int32_t epsg_code) {
  GeoTiffImage image = grid_geotiff_image(g, epsg_code);
  image.float_samples = true;
  image.bands = 1;
  image.minimum = g.zmin;
  image.maximum = g.zmax;
  image.mean = g.zmean;
  image.standard_deviation = g.zstd;
  image.no_data = g.out_null;
  return image;
}

std::optional<std::string> geotiff_float_refusal(const OutputGrid& g, const GridHeaderContext& c) {
  if (const auto problem = geotiff_header_problem(float_image(g, c.epsg_code)))
    return std::string(kGeoTiffHeaderError) + *problem;
  return std::nullopt;
}

void set_geotiff_null(OutputGrid& g) { g.out_null = kGeoTiffNull; }

void write_geotiff_float_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext& c) {
  if (write_geotiff_header(file, float_image(g, c.epsg_code)) != 0)
    throw ReportedWriterFailure("the GeoTIFF header was not written");
}

void write_geotiff_float_row(GridOutputFile& file, const OutputGrid& g, const GridRow& row) {
  kestrine::base::LittleEndianBytes b;
  for (const float v : row.values) b.f32(is_dummy_value(v) ? g.out_null : v);
  file.write(b.view());
}

}  // namespace

const GridFormatWriter geotiff_float_grid_writer{
    .row_order = RowOrder::NorthToSouth,
    .header_extension = {},
    .refusal = geotiff_float_refusal,
    .prepare = set_geotiff_null,
    .write_header = write_geotiff_float_header,
    .write_row = write_geotiff_float_row,
};

extern const GridOutputFormatRecord geotiff_float_output_format{
    .code = kGeoTiffFloat32Format,
    .menu_index = 12,
    .menu_caption = "GeoTIFF Float32",
    .extension = "tif",
    .filter = kTiffFilter,
    .asks = FormatAsks::EpsgCode,
    .grid_writer = &geotiff_float_grid_writer,
};

}  // namespace qelgrid::gridexport
