#include "display/image/image_display.h"

#include "base/text.h"
#include "display/image/display_grid_calls.h"
#include "display/image/display_histogram.h"
#include "display/image/grid_reading.h"
#include "imagefiles/histograms/histogram_file.h"
#include "raster/raster_georeference.h"
#include "raster/raster_picture.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/runtime/temp_files.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvex::display {

using kestrine::raster::load_picture_file;
using kestrine::raster::load_raster_picture;
using kestrine::raster::MapWindow;
using kestrine::raster::normalise_georeference;
using kestrine::raster::raster_format_of_file;
using kestrine::raster::RasterGeoreference;
using kestrine::raster::RasterHeader;
using kestrine::raster::RasterPicture;
using kestrine::raster::read_raster_header;

namespace {

constexpr const char* kNotDisplayed =
    "The image could not be displayed. Check the grid limits and try again";

// Extents of the image: centres of its outer cells or pixels.
struct Extents {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

// The files one call makes, removed by the clean-up whatever happened.
struct DisplayCall {
  bool is_grid = false;
  std::string work_grid, second_work, bitmap;
};

bool limits_increasing(const ImageDisplayRequest& r) {
  return r.limit_x_min < r.limit_x_max && r.limit_y_min < r.limit_y_max;
}

void set_limits(ImageDisplayRequest& r, const Extents& e) {
  r.limit_x_min = e.x_min;
  r.limit_x_max = e.x_max;
  r.limit_y_min = e.y_min;
  r.limit_y_max = e.y_max;
}

std::optional<std::filesystem::file_time_type> table_time(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return t;
}

void paint(PictureSurface& picture, const QImage& image, const Extents& e,
           const ImagePlacement& p) {
  const double x1 = (e.x_min - p.left_x) * p.scale + p.x_offset;
  const double x2 = (e.x_max - p.left_x) * p.scale + p.x_offset;
  const double top = (p.top_y - e.y_max) * p.scale + p.y_offset;
  const double bottom = (p.top_y - e.y_min) * p.scale + p.y_offset;
  picture.paintStretched(image, QRectF(x1, top, x2 - x1, bottom - top));
}

// Renders the working grid into the call's bitmap; status as the renderer gave it.
int32_t render(const ImageDisplayRequest& r, const std::string& work_grid, GridHeader& h,
               DisplayCall& call) {
  std::vector<int32_t> counts(imagefiles::histogram_entries, 0),
      table(imagefiles::histogram_entries, 0);
  int32_t status = 0;
  if (r.histogram_file.empty()) {
    float bin_width = 0;
    // The renderer's status decides; a histogram that cannot be taken leaves a flat table.
    compute_display_histogram(work_grid, h, 1.0f, counts, table, bin_width, status);
  } else {
    imagefiles::ImageHistogram histogram;
    imagefiles::read_image_histogram_file(true, r.histogram_file, false, histogram, h.dhdr, status);
    if (status < 0) return status;
    for (size_t k = 0; k < table.size() && k < histogram.colour_lookup.size(); ++k)
      table[k] = histogram.colour_lookup[k];
  }
  const PaletteCache& palette = display_palette(r.colour_style);
  call.bitmap =
      r.keep_bitmap ? r.bitmap_file : util::make_temp_file_name(util::temp_folder(), "~QZ");
  if (call.bitmap.empty()) return -1;
  RenderColours colours;
  colours.scaling = r.invert_selector == 2 ? -r.scaling_mode : r.scaling_mode;
  colours.range_min = static_cast<float>(h.d(14));
  colours.range_max = static_cast<float>(h.d(15));
  colours.table = table;
  colours.palette = &palette.palette;
  colours.colour_table = &palette.table;
  if (r.colour_style == 5 && !r.shade_file.empty()) {
    const SunLight& sun = palette.settings.sun;
    return render_grid_with_sun(work_grid, r.shade_file, call.bitmap, colours,
                                sun_vector(sun.azimuth, sun.inclination, sun.contrast));
  }
  if (r.render_mode == 3) return render_grid_with_table(work_grid, call.bitmap, colours);
  return render_grid(work_grid, call.bitmap, colours);
}

void run_display(ImageDisplayRequest& r, PictureSurface& picture, ImagePlacement& p,
                 int32_t& status, DisplayCall& call) {
  const std::string ext = kestrine::base::ascii_upper(kestrine::paths::file_extension(r.grid_file));
  const int32_t raster_format = raster_format_of_file(r.grid_file);
  const bool raster_route = ext != "GRD" && (ext == "BMP" || ext == "JPG" || ext == "GIF" ||
                                             ext == "TIF" || ext == "TGA" || raster_format != -1);
  Extents extents;
  RasterGeoreference geo;
  QImage image;
  bool is_data = false;
  if (raster_route) {
    RasterHeader raster;
    int32_t header_status = -1;
    read_raster_header(r.grid_file, raster, header_status);
    if (raster.render_mode == 3) r.render_mode = 3;
    geo = raster.header.geo;
    is_data = raster.header.is_data;
    if (!is_data) {
      if (raster.side_file.empty() || header_status < 0) {
        status = -1;
        return;
      }
      RasterPicture loaded;
      const MapWindow window{r.use_limits && limits_increasing(r), r.limit_x_min, r.limit_x_max,
                             r.limit_y_min, r.limit_y_max};
      int32_t load_status = -1;
      load_raster_picture(r.grid_file, r.keep_bitmap, r.bitmap_file, window, geo, loaded,
                          load_status);
      if (load_status != 0) {
        status = load_status < 0 ? load_status : -1;
        return;
      }
      normalise_georeference(geo, loaded.width, loaded.height);
      image = loaded.picture;
      extents = {geo.x_min, geo.x_max, geo.y_min, geo.y_max};
    }
  }
  GridHeader h;
  double cell_x = geo.cell_x, cell_y = geo.cell_y;
  if (!raster_route || is_data) {
    call.is_grid = true;
    if (is_data && raster_format != -1) {
      // The georeference stands in for the header; its cell sizes let the window thin.
      const double values[] = {geo.x_min, geo.x_max, geo.y_min, geo.y_max, geo.cell_x, geo.cell_y};
      for (int k = 0; k < 6; ++k) h.d(1 + k) = values[k];
      extents = {geo.x_min, geo.x_max, geo.y_min, geo.y_max};
    } else {
      const int32_t header_status =
          read_grid_header(r.grid_file, h, image_display_state().grid_text);
      if (header_status < 0) {
        status = header_status;
        return;
      }
    }
    if (!(r.use_limits && r.read_window)) extents = {h.d(1), h.d(2), h.d(3), h.d(4)};
    cell_x = h.d(5);
    cell_y = h.d(6);
  }
  Extents window = extents;
  if (r.use_limits && limits_increasing(r))
    window = {r.limit_x_min, r.limit_x_max, r.limit_y_min, r.limit_y_max};
  else
    set_limits(r, extents);
  p.left_x = window.x_min;
  p.top_y = window.y_max;
  const double span_x = window.x_max - p.left_x, span_y = p.top_y - window.y_min;
  if (!window_span_shown(span_x, cell_x) || !window_span_shown(span_y, cell_y)) {
    kestrine::prompt::message_box("The specified grid limits were not valid");
    status = -1;
    return;
  }
  const ImagePlacement fitted = fit_window(window.x_min, window.x_max, window.y_min, window.y_max,
                                           picture.scaleWidth(), picture.scaleHeight(), r.margin);
  p.x_offset = fitted.x_offset;
  p.y_offset = fitted.y_offset;
  p.scale = fitted.scale;
  picture.clear();
  if (call.is_grid) {
    std::string work_grid = r.grid_file;
    int32_t read_status = 0;
    if (r.read_window) {
      GridWindow gw{window.x_min, window.x_max, window.y_min, window.y_max, 1, 1};
      if (h.d(5) > 0 && h.d(6) > 0)
        gw.step_x = gw.step_y = decimation_step(span_x, span_y, h.d(5), h.d(6), r.max_cells);
      read_grid_for_display(r.grid_file, call.work_grid, call.second_work, h, gw, read_status);
      work_grid = call.work_grid;
    }
    if (read_status != 0 || h.i(1) <= 0) {
      kestrine::prompt::message_box(kNotDisplayed);
      status = read_status < 0 ? read_status : -1;
      return;
    }
    status = render(r, work_grid, h, call);
    if (status < 0) {
      kestrine::prompt::message_box(kNotDisplayed);
      return;
    }
    if (status > 0) status = -1;
    if (status != 0) return;
    extents = {h.d(1), h.d(2), h.d(3), h.d(4)};
    image = load_picture_file(call.bitmap);
  } else {
    status = 0;
  }
  paint(picture, image, extents, p);
  if (r.keep_bitmap) set_limits(r, extents);
}

void clean_up(const ImageDisplayRequest& r, DisplayCall& call) {
  if (!call.is_grid) return;
  if (r.read_window) {
    std::string none;
    delete_work_files(call.work_grid, none);
  }
  call.work_grid.clear();
  if (!call.bitmap.empty() && !r.keep_bitmap) {
    std::error_code ec;
    std::filesystem::remove(call.bitmap, ec);
  }
  call.bitmap.clear();
}

}  // namespace

ImagePlacement fit_window(double x_min, double x_max, double y_min, double y_max,
                          double scale_width, double scale_height, float margin) {
  ImagePlacement p;
  const double span_x = x_max - x_min, span_y = y_max - y_min;
  const auto aspect = static_cast<float>(span_x / span_y);
  const double ratio = scale_width / scale_height;
  if (aspect >= ratio) {
    p.x_offset = margin;
    p.y_offset = static_cast<float>((scale_height - (scale_width - 2.0 * p.x_offset) / aspect) / 2);
  } else {
    p.y_offset = margin;
    p.x_offset = static_cast<float>((scale_width - (scale_height - 2.0 * p.y_offset) * aspect) / 2);
  }
  p.scale = static_cast<float>((scale_width - 2.0 * p.x_offset) / span_x);
  p.left_x = x_min;
  p.top_y = y_max;
  return p;
}

int32_t decimation_step(double span_x, double span_y, double cell_x, double cell_y,
                        int32_t max_cells) {
  auto nodes = [](double span, double cell, int32_t step) {
    return util::round_half_even(span / cell / step + 1);
  };
  int32_t step = 1;
  if (max_cells <= 0 || !(cell_x > 0) || !(cell_y > 0)) return step;
  double nx = nodes(span_x, cell_x, 1), ny = nodes(span_y, cell_y, 1);
  while (std::sqrt(nx * ny) > max_cells) {
    ++step;
    nx = nodes(span_x, cell_x, step);
    ny = nodes(span_y, cell_y, step);
  }
  return step;
}

bool window_span_shown(double span, double cell) {
  if (!(span > 0) || !std::isfinite(span)) return false;
  // A window a hair narrower than one cell still holds the cell it is drawn around.
  return !(cell > 0) || span >= cell * 0.999;
}

const PaletteCache& display_palette(int32_t style) {
  auto& state = image_display_state();
  PaletteCache& cache = state.palette_cache;
  const PaletteSettings& settings = state.palette_settings;
  const auto time = table_time(settings.table_file);
  if (cache.style != 0 && cache.style == style && cache.settings == settings &&
      cache.table_time == time)
    return cache;
  PaletteCache fresh;
  fresh.count = settings.count;
  int32_t table_status = 0;
  fresh.style =
      build_colour_palette(style, settings.sun, fresh.count, fresh.palette, settings.user_colours,
                           settings.table_file, fresh.table, table_status);
  fresh.settings = settings;
  fresh.table_time = time;
  fresh.builds = cache.builds + 1;
  cache = std::move(fresh);
  return cache;
}

void display_grid_image(ImageDisplayRequest& request, PictureSurface& picture,
                        ImagePlacement& placement, int32_t& status) {
  picture.clear();
  image_display_state().current_image.file_name = request.grid_file;
  DisplayCall call;
  try {
    run_display(request, picture, placement, status, call);
  } catch (const std::exception& e) {
    clean_up(request, call);
    kestrine::errors::show_error("An error occurred while displaying the image: ", e);
    if (status >= 0) status = -1;
    return;
  }
  clean_up(request, call);
}

}  // namespace orvex::display
