#include "display/image/grid_reading.h"

#include "display/image/display_grid_calls.h"
#include "raster/geotiff_conversion.h"
#include "display/image/image_display_state.h"
#include "display/image/image_record.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/runtime/temp_files.h"
#include "util/runtime/support_libraries.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace orvex::display {

using kestrine::raster::CellStep;
using kestrine::raster::convert_geotiff;
using kestrine::raster::convert_only;
using kestrine::raster::GeoTiffHeader;
using kestrine::raster::MapWindow;

namespace {

constexpr const char* kReadError = "An error occurred while reading the grid file: ";

bool is_data_image(const GridHeader& h) {
  return h.i(1) == grid_format_raster && h.i(7) == grid_real_samples;
}

void remove_file(std::string& name) {
  if (!name.empty()) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
  name.clear();
}

// The data image's window as the TIFF conversion picks cells: it rounds each edge less
// half a cell, so the edges move by half a cell to pick the cells nearest to them.
MapWindow conversion_window(const GridWindow& w, const GridHeader& h) {
  const double half_x = h.d(5) / 2, half_y = h.d(6) / 2;
  return MapWindow{true, w.x_min + half_x, w.x_max + half_x, w.y_min - half_y, w.y_max - half_y};
}

void convert_data_image(const std::string& grid_file, const std::string& work_grid,
                        const GridHeader& h, const GridWindow& w, int32_t& status) {
  GeoTiffHeader tiff;
  // The georeference the image check found (a world file, say) serves where the TIFF
  // carries none of its own.
  auto& g = tiff.geo;
  g.x_min = h.d(1);
  g.x_max = h.d(2);
  g.y_min = h.d(3);
  g.y_max = h.d(4);
  g.cell_x = h.d(5);
  g.cell_y = h.d(6);
  // The conversion writes its grid through the numerical library, which it does not load;
  // it reports a library that is not there.
  util::load_qelmath();
  convert_geotiff(convert_only, grid_file, conversion_window(w, h), work_grid, tiff, status,
                  CellStep{w.step_x, w.step_y});
}

void make_work_grid(const std::string& grid_file, std::string& work_grid, GridHeader& h,
                    const GridWindow& w, int32_t& status) {
  if (!work_grid.empty() && !kestrine::paths::file_exists(work_grid).empty())
    remove_file(work_grid);
  work_grid = util::make_temp_file_name(util::temp_folder(), "~QZ");
  if (work_grid.empty()) {
    status = -1;
    return;
  }
  if (is_data_image(h))
    convert_data_image(grid_file, work_grid, h, w, status);
  else
    status = read_grid_window(grid_file, work_grid, h, w.x_min, w.x_max, w.step_x, w.y_min, w.y_max,
                              w.step_y);
  if (status != 0) return;
  status = read_grid_header(work_grid, h, image_display_state().grid_text);
  if (status != 0) return;
  if (h.d(10) < grid_unknown_limit || h.d(12) < grid_unknown_limit)
    status = grid_statistics(work_grid, h);
}

void read_for_display(const std::string& grid_file, std::string& work_grid, GridHeader& h,
                      GridWindow& window, int32_t& status) {
  if (kestrine::text::trim(grid_file).empty() || kestrine::paths::file_exists(grid_file).empty()) {
    kestrine::prompt::message_box("The specified image file : " + kestrine::text::trim(grid_file) +
                                  " does not exist");
    status = -1;
    return;
  }
  ImageRecord& image = image_display_state().current_image;
  image.file_name = grid_file;
  bool is_raster = false;
  check_image_file(image, 0, is_raster, status, true);
  if (status >= 0) {
    if (is_data_image(image.header)) {
      for (int k : {1, 7, 8, 9}) h.i(k) = image.header.i(k);
      for (int k = 1; k <= 6; ++k) h.d(k) = image.header.d(k);
    } else {
      status = read_grid_header(grid_file, h, image_display_state().grid_text);
    }
  }
  if (status < 0 || h.i(1) <= 0) {
    kestrine::prompt::message_box("Failed to determine grid format");
    status = -1;
    return;
  }
  if (h.d(1) >= h.d(2) || h.d(3) >= h.d(4) || h.d(5) <= 0 || h.d(6) <= 0 || h.i(8) <= 0 ||
      h.i(9) <= 0) {
    kestrine::prompt::message_box("The specified grid is invalid");
    status = -1;
    return;
  }
  const bool whole = !(window.x_min < window.x_max && window.y_min < window.y_max);
  GridWindow used = window;
  if (whole) {
    used.x_min = h.d(1);
    used.x_max = h.d(2);
    used.y_min = h.d(3);
    used.y_max = h.d(4);
  }
  make_display_work_grid(grid_file, work_grid, h, used, status);
  if (whole) {
    window.x_min = used.x_min;
    window.x_max = used.x_max;
    window.y_min = used.y_min;
    window.y_max = used.y_max;
  }
}

}  // namespace

void make_display_work_grid(const std::string& grid_file, std::string& work_grid, GridHeader& h,
                            const GridWindow& window, int32_t& status) {
  status = 0;
  // A step below 1 reads every cell, as the library's window reader takes it.
  GridWindow w = window;
  w.step_x = std::max(w.step_x, 1);
  w.step_y = std::max(w.step_y, 1);
  try {
    make_work_grid(grid_file, work_grid, h, w, status);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kReadError, e);
    status = -1;
  }
  if (status != 0) {
    if (status > 0) status = -1;
    remove_file(work_grid);
  }
}

void read_grid_for_display(const std::string& grid_file, std::string& work_grid,
                           std::string& second_work, GridHeader& h, GridWindow& window,
                           int32_t& status) {
  status = 0;
  delete_work_files(work_grid, second_work);
  try {
    read_for_display(grid_file, work_grid, h, window, status);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kReadError, e);
    status = -1;
  }
  if (status != 0) remove_file(work_grid);
}

}  // namespace orvex::display
