// Raster images on the viewer, through the raster code the program shares: an image's
// size and georeference from its side file or GeoTIFF tags, a picture converted into the
// viewer's bitmap, and a GeoTIFF of data samples converted into the work grid.
#include "qelgrid/viewer/grid_viewer.h"

#include "prompt/prompt.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "raster/geotiff_conversion.h"
#include "raster/raster_georeference.h"
#include "raster/raster_picture.h"

#include <filesystem>
#include <system_error>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kRasterImage = 15;
constexpr int32_t kRealSamples = 2;

// The georeference the header holds: centres of the outer cells and positive cell sizes.
kestrine::raster::RasterGeoreference header_georeference(const GridRealHeader& d) {
  kestrine::raster::RasterGeoreference g;
  g.x_min = d[0];
  g.x_max = d[1];
  g.y_min = d[2];
  g.y_max = d[3];
  g.cell_x = d[4];
  g.cell_y = d[5];
  return g;
}

}  // namespace

bool GridViewer::identify_raster_image(const std::string& path) {
  kestrine::raster::RasterHeader raster;
  // A GeoTIFF's projected coordinate system replaces the code; any other image keeps it.
  raster.header.projection_code = viewer_wide_settings().current_epsg_code;
  int32_t status = -1;
  kestrine::raster::read_raster_header(path, raster, status);
  if (status != 0) {
    kestrine::prompt::message_box("No registration information could be read for this image");
    return false;
  }
  viewer_wide_settings().current_epsg_code = raster.header.projection_code;

  const kestrine::raster::GeoTiffHeader& t = raster.header;
  const kestrine::raster::RasterGeoreference& g = t.geo;
  GridIntegerHeader& ih = state_.IHDR;
  GridRealHeader& dh = state_.DHDR;
  ih[0] = kRasterImage;
  const double extents[] = {g.x_min, g.x_max, g.y_min, g.y_max, g.cell_x, g.cell_y};
  for (size_t k = 0; k < 6; ++k) dh[k] = dh[16 + k] = extents[k];
  dh[6] = t.null_value;
  dh[9] = t.z_min;
  dh[10] = t.z_max;
  dh[11] = t.z_mean;
  dh[12] = t.z_stddev;
  ih[7] = raster.width;
  ih[8] = raster.height;
  // Samples that are values (a TIFF of floating-point or signed integer samples) are shown
  // as a grid; every other image as the picture it is.
  ih[1] = t.is_data ? 1 : 3;
  ih[2] = 1;
  ih[6] = t.is_data ? kRealSamples : 0;
  return true;
}

int32_t GridViewer::convert_raster_into_work_grid() {
  kestrine::raster::GeoTiffHeader tiff;
  // The georeference found for the image serves where the TIFF carries none of its own.
  tiff.geo = header_georeference(state_.DHDR);
  int32_t status = -1;
  kestrine::raster::convert_geotiff(kestrine::raster::convert_only, state_.gridfile,
                                    kestrine::raster::MapWindow{}, state_.work_grid_file, tiff,
                                    status, {state_.read_increment, state_.read_increment});
  return status < 0 ? status : (status == 0 ? 0 : -1);
}

int32_t GridViewer::load_raster_picture_into_bitmap() {
  kestrine::raster::RasterGeoreference geo = header_georeference(state_.DHDR);
  kestrine::raster::RasterPicture picture;
  int32_t status = -1;
  // The whole picture, as a bitmap in its own pixel format; a failure has been shown.
  kestrine::raster::load_raster_picture(state_.gridfile, true, state_.bitmap_file,
                                        kestrine::raster::MapWindow{}, geo, picture, status);
  return status;
}

}  // namespace qelgrid::viewer
