#include "display/image/image_record.h"

#include "base/text.h"
#include "display/image/display_grid_calls.h"
#include "display/image/image_display_state.h"
#include "raster/raster_georeference.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/sources/geosoft_queries.h"
#include "util/parsing/text_fields.h"

#include <filesystem>
#include <initializer_list>
#include <stdexcept>

namespace orvex::display {

using kestrine::raster::raster_format_of_file;
using kestrine::raster::RasterHeader;
using kestrine::raster::read_raster_header;

namespace {

bool one_of(const std::string& ext, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (ext == n) return true;
  return false;
}

// A header the probe may count: rows, columns, increasing extents and cell sizes.
bool usable_header(const GridHeader& h) {
  return h.i(8) > 0 && h.i(9) > 0 && h.d(1) < h.d(2) && h.d(5) > 0 && h.d(3) < h.d(4) && h.d(6) > 0;
}

// The header of a georeferenced raster picture, from its side file; status as the
// georeference reader left it.
void fill_from_raster(ImageRecord& record, int32_t& status) {
  RasterHeader raster;
  read_raster_header(record.file_name, raster, status);
  if (status < 0 || raster.side_file.empty()) {
    if (status >= 0) status = -1;
    return;
  }
  GridHeader& h = record.header;
  const auto& g = raster.header.geo;
  const auto& t = raster.header;
  h.i(1) = grid_format_raster;
  h.i(8) = raster.width;
  h.i(9) = raster.height;
  const double extents[] = {g.x_min, g.x_max, g.y_min, g.y_max, g.cell_x, g.cell_y};
  for (int k = 0; k < 6; ++k) h.d(1 + k) = h.d(17 + k) = extents[k];
  const std::string side_ext =
      kestrine::base::ascii_upper(kestrine::paths::file_extension(raster.side_file));
  const bool geotiff = side_ext == "TIF" || side_ext == "TIFF";
  h.d(7) = geotiff ? t.null_value : 0.0;
  h.d(10) = t.z_min;
  h.d(11) = t.z_max;
  h.d(12) = t.z_mean;
  h.d(13) = t.z_stddev;
  if (t.is_data) {
    h.i(2) = 1;
    h.i(3) = 1;
    h.i(7) = grid_real_samples;
  } else {
    h.i(2) = 3;
    h.i(3) = 0;
    h.i(7) = 0;
  }
}

void name_bands(ImageRecord& record, const GridText& text) {
  record.band_names.clear();
  if (record.band_count <= 1) return;
  record.band_names.assign(static_cast<size_t>(record.band_count) + 1, std::string());
  if (record.format_code != grid_format_ermapper) return;
  for (int32_t b = 1; b <= record.band_count; ++b) {
    std::string name;
    if (b < grid_text_lines) {
      int32_t position = b * grid_text_line_bytes;
      name = util::bytes_to_text(text, grid_text_line_bytes, position);
    }
    record.band_names[static_cast<size_t>(b)] = name.empty() ? "Band " + std::to_string(b) : name;
  }
}

bool raster_samples(const GridHeader& h) {
  const int32_t f = h.i(1);
  return (f == grid_format_raster && h.i(7) != grid_real_samples) || f == grid_format_pci ||
         f == grid_format_bil || f == grid_format_bip ||
         (f == grid_format_ermapper && h.i(5) != 4 && h.i(2) >= 3);
}

void check_file(ImageRecord& record, int32_t image_index, bool& is_raster, int32_t& status,
                bool want_projection) {
  GridHeader& h = record.header;
  GridText& text = image_display_state().grid_text;
  const std::string& file = record.file_name;
  if (kestrine::text::trim(file).empty()) {
    status = -1;
    return;
  }
  if (kestrine::paths::file_exists(file).empty()) {
    kestrine::prompt::message_box("The specified image file : " + kestrine::text::trim(file) +
                                  " does not exist");
    status = -1;
    return;
  }
  const std::string ext = kestrine::base::ascii_upper(kestrine::paths::file_extension(file));
  if (!one_of(ext, {"BMP", "JPG", "GIF", "PNG", "TGA"})) {
    status = read_grid_header(file, h, text);
    if (status == 0 && !usable_header(h)) status = -1;
  }
  const bool grid_route = h.i(1) > 0 || ext == "HGT" ||
                          (raster_format_of_file(file) == -1 &&
                           !one_of(ext, {"BMP", "JPG", "GIF", "TIF", "PNG", "TGA"}));
  if (grid_route) {
    // Text point files are read once; their first reading stands.
    if (!one_of(ext, {"XYZ", "CSV", "OBS"})) status = read_grid_header(file, h, text);
  } else {
    fill_from_raster(record, status);
    if (status < 0) return;
  }
  if (status < 0 || h.i(1) < 1) {
    status = -1;
    return;
  }
  if (h.i(1) == grid_format_geodass && (h.d(5) > 1000 || h.d(6) > 1000)) {
    status = -1;
    return;
  }
  record.format_code = h.i(1);
  record.band_count = h.i(2);
  name_bands(record, text);
  is_raster = raster_samples(h);
  if (is_raster) {
    h.d(14) = 0;
    h.d(15) = 255;
  } else if (record.format_code == grid_format_ermapper && record.band_count > 1) {
    if (record.selected_band < 1 || record.selected_band > record.band_count)
      record.selected_band = 1;
    h.i(3) = record.selected_band;
  }
  if (is_raster && image_index > 1) {
    kestrine::prompt::message_box("Raster files only valid as first image file");
    status = -1;
    return;
  }
  record.projection_name = want_projection && record.format_code == grid_format_geosoft
                               ? util::get_grid_pcs_name(file)
                               : std::string();
  record.state = 2;
  status = 0;
}

// Deletes `name` when its file part begins with "~"; the name is cleared in any case.
void delete_work_file(std::string& name) {
  if (!kestrine::text::trim(name).empty()) {
    const std::string part = kestrine::paths::file_name_of_path(name);
    if (!part.empty() && part.front() == '~') {
      std::error_code ec;
      std::filesystem::remove(name, ec);
    }
  }
  name.clear();
}

}  // namespace

void reset_image_record(ImageRecord& record) {
  record.format_code = -1;
  for (int k = 1; k <= 15; ++k) record.header.i(k) = 0;
  record.header.dhdr.fill(0.0);
  record.projection_name.clear();
}

void init_image_record(ImageRecord& record) {
  reset_image_record(record);
  record.state = 1;
  record.format_code = 0;
}

void check_image_file(ImageRecord& record, int32_t image_index, bool& is_raster, int32_t& status,
                      bool want_projection) {
  is_raster = false;
  init_image_record(record);
  GridHeader& h = record.header;
  h.d(10) = 1e6;
  h.d(11) = -1e6;
  h.d(14) = 1e6;
  h.d(15) = -1e6;
  status = 0;
  try {
    check_file(record, image_index, is_raster, status, want_projection);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while checking the image file format: ", e);
    status = -1;
  }
}

void delete_work_files(std::string& first, std::string& second) {
  delete_work_file(first);
  delete_work_file(second);
}

}  // namespace orvex::display
