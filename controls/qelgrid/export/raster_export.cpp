#include "qelgrid/export/raster_export.h"

#include "qelgrid/export/geotiff_header.h"
#include "qelgrid/export/grid_output_file.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/raster_bitmap_rows.h"
#include "qelgrid/export/raster_images.h"
#include "qelgrid/export/raster_side_files.h"
#include "qelgrid/runtime/viewer_event_pump.h"

#include "base/numbers.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

namespace qelgrid::gridexport {

namespace {

using kestrine::prompt::message_box;

constexpr double kSquareTolerance = 0.01;
constexpr int32_t kJpegQuality = 100;
// The image library's JPEG 2000 coder splits a picture into six resolution levels, so
// each side needs 2^5 pixels.
constexpr int32_t kSmallestJpeg2000Side = 32;

std::string size_text(int32_t width, int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The picture must have one pixel per cell, or the side files would register it wrongly.
void check_picture_size(int32_t width, int32_t height, const OutputGrid& g) {
  if (width != g.nx || height != g.ny)
    throw std::runtime_error("the rendered picture has " + size_text(width, height) +
                             " pixels but the grid " + size_text(g.nx, g.ny) + " cells");
}

// Band-interleaved by line: the red bytes of the row, then the green, then the blue.
void band_interleaved_row(std::string_view bgr, std::string& out) {
  const size_t n = bgr.size() / 3;
  out.resize(bgr.size());
  for (size_t i = 0; i < n; ++i) {
    out[i] = bgr[3 * i + 2];
    out[n + i] = bgr[3 * i + 1];
    out[2 * n + i] = bgr[3 * i];
  }
}

// Red, green and blue per pixel.
void rgb_row(std::string_view bgr, std::string& out) {
  out.assign(bgr);
  for (size_t i = 0; i + 2 < out.size(); i += 3) std::swap(out[i], out[i + 2]);
}

// The pixel rows from north to south, letting window messages through after each.
void write_pixel_rows(RasterBitmapRows& rows, bool band_interleaved, GridOutputFile& out) {
  std::string row;
  for (int32_t r = 0; r < rows.height(); ++r) {
    const std::string_view bgr = rows.row_from_north(r);
    if (band_interleaved)
      band_interleaved_row(bgr, row);
    else
      rgb_row(bgr, row);
    out.write(row);
    runtime::yield_viewer_events();
  }
}

// The image of the image library: JPEG at superb quality, JPEG 2000, or the rendered
// bitmap itself (resampled when the cells were squared).
void write_library_image(const RasterOutputFiles& files, const std::string& bitmap,
                         const OutputGrid& g, bool resample, GridOutputFile& out) {
  if (files.kind == RasterImageKind::Bitmap && !resample) {
    out.write_file_contents(bitmap);
    return;
  }
  ImageBitmap picture = load_image_file(bitmap);
  if (!picture) throw InvalidRasterBitmap(bitmap + " holds no picture the image library knows");
  ImageBitmap colour = image_in_24_bit_colour(picture.get());
  picture.reset();
  if (resample) colour = resampled_image(colour.get(), g.nx, g.ny);
  switch (files.kind) {
    case RasterImageKind::Jpeg:
      out.write(saved_image_bytes(colour.get(), FIF_JPEG, jpeg_quality_flags(kJpegQuality)));
      break;
    case RasterImageKind::Jpeg2000:
      out.write(saved_image_bytes(colour.get(), FIF_J2K, 0));
      break;
    default:
      out.write(saved_image_bytes(colour.get(), FIF_BMP, 0));
      break;
  }
}

int32_t write_raster_files(RasterExportRequest& request, const RasterOutputFiles& files) {
  OutputGrid& g = *request.grid;
  // Nothing is written from a bitmap that is no picture, nor from one that is not the grid's.
  const std::optional<PictureSize> size = image_file_size(request.bitmap_path);
  if (!size) throw InvalidRasterBitmap(request.bitmap_path + " is no picture");
  const bool resample = request.square_cells && (size->width != g.nx || size->height != g.ny);
  if (!resample) check_picture_size(size->width, size->height, g);
  if (files.kind == RasterImageKind::Jpeg2000 &&
      (g.nx < kSmallestJpeg2000Side || g.ny < kSmallestJpeg2000Side))
    throw std::runtime_error("a JPEG 2000 image needs at least " +
                             std::to_string(kSmallestJpeg2000Side) +
                             " pixels each way, and the picture has " + size_text(g.nx, g.ny));

  RasterSideFiles side = write_raster_side_files(files, g, request.mapinfo);
  GridOutputFile image(files.image);
  switch (files.kind) {
    case RasterImageKind::BandInterleaved:
    case RasterImageKind::GeoTiff: {
      const auto rows = open_raster_bitmap_rows(
          request.bitmap_path, resample ? std::optional(PictureSize{g.nx, g.ny}) : std::nullopt);
      check_picture_size(rows->width(), rows->height(), g);
      const bool band_interleaved = files.kind == RasterImageKind::BandInterleaved;
      // The header writer shows its own message.
      if (!band_interleaved &&
          write_geotiff_header(image, grid_geotiff_image(g, request.epsg_code)) != 0)
        return -1;
      write_pixel_rows(*rows, band_interleaved, image);
      break;
    }
    default:
      write_library_image(files, request.bitmap_path, g, resample, image);
      break;
  }
  // The image first: a side file never describes an image that is not there.
  image.commit();
  side.commit();
  return 0;
}

}  // namespace

std::optional<std::string> raster_grid_refusal(int32_t format_code, const OutputGrid& g,
                                               int32_t epsg_code) {
  if (g.nx < 1 || g.ny < 1 || !(g.dx > 0) || !(g.dy > 0))
    return std::string("The grid has no cells to write as a raster");
  if (format_code == kGeoTiffRasterFormat)
    if (const auto problem = geotiff_header_problem(grid_geotiff_image(g, epsg_code)))
      return std::string(kGeoTiffHeaderError) + *problem;
  return std::nullopt;
}

std::optional<std::string> raster_name_refusal(const std::string& output_path,
                                               int32_t format_code) {
  const std::optional<RasterOutputFiles> files = raster_output_files(output_path, format_code);
  if (!files) {
    if (format_code == kBmpJpgRasterFormat)
      return std::string(
          "The BMP/JPG format writes BMP, JPEG and JPEG 2000 images: use GeoTIFF Raster to write "
          "a TIFF file");
    return std::string("This raster format is not available");
  }
  if (!files->mapinfo_tab.empty() &&
      kestrine::paths::file_name_of_path(files->image).find_first_of("\"\r\n") != std::string::npos)
    return std::string(
        "The MapInfo table cannot name an image whose file name holds double quotes or line "
        "breaks");
  return std::nullopt;
}

void square_raster_cells(OutputGrid& g) {
  if (!(std::fabs(g.dx - g.dy) > kSquareTolerance)) return;
  if (g.dx > g.dy) {
    g.nx = kestrine::base::round_half_even_to_int32(g.nx * g.dx / g.dy);
    if (g.nx % 4 != 0) g.nx += 4 - g.nx % 4;
    g.dx = g.dy;
    g.xmax = g.xmin + (g.nx - 1) * g.dx;
  } else {
    g.ny = kestrine::base::round_half_even_to_int32(g.ny * g.dy / g.dx);
    g.dy = g.dx;
    g.ymin = g.ymax - (g.ny - 1) * g.dy;
  }
}

int32_t write_raster_image_file(RasterExportRequest& request) {
  if (request.grid == nullptr) return -1;
  OutputGrid& g = *request.grid;
  if (const auto refused = raster_name_refusal(request.output_path, request.format_code)) {
    message_box(*refused);
    return -1;
  }
  if (request.square_cells) square_raster_cells(g);
  if (const auto refused = raster_grid_refusal(request.format_code, g, request.epsg_code)) {
    message_box(*refused);
    return -1;
  }
  try {
    return write_raster_files(request,
                              *raster_output_files(request.output_path, request.format_code));
  } catch (const InvalidRasterBitmap&) {
    message_box(kInvalidImage);
  } catch (const std::exception& e) {
    message_box(std::string(kRasterExportError) + e.what());
  }
  return -1;
}

extern const GridOutputFormatRecord bil_raster_output_format{
    .code = kBilRasterFormat,
    .menu_index = 4,
    .menu_caption = "BIL (ArcView)",
    .extension = "bil",
    .filter = "BIL raster files (*.bil)|*.bil|All files (*.*)|*.*",
    .raster_export = write_raster_image_file,
};

extern const GridOutputFormatRecord geotiff_raster_output_format{
    .code = kGeoTiffRasterFormat,
    .menu_index = 5,
    .menu_caption = "GeoTIFF Raster",
    .extension = "tif",
    .filter = kTiffFilter,
    .asks = FormatAsks::EpsgCode,
    .raster_export = write_raster_image_file,
};

extern const GridOutputFormatRecord bmp_jpg_raster_output_format{
    .code = kBmpJpgRasterFormat,
    .menu_index = 8,
    .menu_caption = "BMP/JPG for ArcView/MapInfo",
    .extension = "bmp",
    .filter =
        "BMP raster files (*.bmp)|*.bmp|JPG raster files (*.jpg)|*.jpg|"
        "JPEG2000 files (*.j2k)|*.j2k|All files (*.*)|*.*",
    .asks = FormatAsks::MapInfoCoordsys,
    .raster_export = write_raster_image_file,
};

}  // namespace qelgrid::gridexport
