// The system's own reader of TIFF headers: the first image directory, the GeoTIFF
// georeference (pixel scale with one tie point, or three tie points of a vertical
// section), the projection and raster-type keys, and the statistics and NoData value
// that GDAL stores in its two private tags. Optionally it lists what it read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrine::raster {

// The layout of the first image, as the conversion of its samples needs it.
struct TiffLayout {
  bool little_endian = true;
  int32_t version = 0;
  uint64_t ifd_offset = 0;
  std::array<uint32_t, 4> bits_per_sample{};
  uint32_t compression = 1;
  uint32_t width = 0, height = 0;
  uint32_t orientation = 1;
  uint32_t photometric = 0;
  uint32_t planar_configuration = 1;
  uint32_t rows_per_strip = 0;
  uint32_t samples_per_pixel = 1;
  uint32_t sample_format = 1;  // the first SampleFormat value: 1 unsigned, 2 signed, 3 float
  bool tiled = false;          // tile tags were met (no strips to read)
  std::vector<uint64_t> strip_offsets, strip_byte_counts;
  uint64_t file_size = 0;
};

// A georeference of a picture: the coordinates of the first and last columns and of the
// bottom and top rows, the cell sizes, and the pixel positions the coordinates are for.
struct RasterGeoreference {
  double x_min = 0, x_max = 0, cell_x = 0, pixel_x_first = 0, pixel_x_last = 0;
  double y_min = 0, y_max = 0, cell_y = 0, pixel_y_first = 0, pixel_y_last = 0;
};

inline constexpr float tiff_unset_value = -1e32f;

struct GeoTiffHeader {
  int32_t projection_code = 0;  // untouched when the file has no projected CS key
  bool is_georeferenced = false;
  bool is_vertical = false;  // three tie points with differing elevations
  bool is_data = false;      // samples are data values (signed or floating point)
  bool three_tie_points = false;
  // In: the caller's georeference, kept where the file has none. Out: centres of the
  // first and last columns and of the bottom and top rows, cell_y negative (north up).
  RasterGeoreference geo;
  // Vertical section: map position of the first column and of the far edge, elevation of
  // the start tie point, direction of the section (degrees clockwise from north).
  double start_x = 0, start_y = 0, start_z = 0, end_x = 0, end_y = 0, azimuth = 0;
  float z_min = tiff_unset_value, z_max = tiff_unset_value;
  float z_mean = tiff_unset_value, z_stddev = tiff_unset_value;  // untouched when absent
  float null_value = tiff_unset_value;
  double null_value_exact = 0;  // the NoData value as written, when has_null_value
  bool has_null_value = false;  // a numeric NoData value was found
  bool null_from_tag = false;   // ... and it came from the NoData tag
  bool null_is_nan = false;     // the NoData tag says "nan"
  TiffLayout layout;
  std::string listing;  // only filled when a listing was asked for
};

// Reads the header of `path` into `header` (whose georeference holds the caller's
// values on entry). With `with_listing` the header listing is built in
// header.listing. status 0 on success, -1 for a file that is not a TIFF (listing "Not a
// valid TIFF file"), an orientation other than 1, a missing width, height or sample size,
// or a file that is damaged (offsets or counts beyond its end: the reason is shown).
void read_geotiff_header(bool with_listing, const std::string& path, GeoTiffHeader& header,
                         int32_t& status);

}  // namespace kestrine::raster
