// The picture of a pseudosection panel: a dot per occupied cell in the colour of its
// value, the cells that share the current cell's electrodes enlarged with a black rim,
// a marker on the current cell and, in grid mode, a minimum-curvature image of the
// values beneath the dots.
#include "imagefiles/histograms/histogram_file.h"
#include "db/readings/survey_types.h"
#include "display/image/image_display.h"
#include "display/node/node_display_state.h"
#include "display/pseudosection/panel_dots.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "errors/error_report.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/numbers/locale_numbers.h"
#include "util/series_colours.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/temp_files.h"
#include "view/view_state.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace orvex::display {

namespace {

constexpr float kPresent = -9990;
constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 16777215;

int32_t pen_width(double width) { return static_cast<int32_t>(util::round_half_even(width)); }

// A single point set with a round pen, which shows as a filled disc of the pen's width.
PanelDot dot(float x, float y, double width, int32_t colour) {
  return {x, y, pen_width(width), colour};
}

std::string new_temp_file(const char* prefix) {
  std::string path = util::make_temp_file_name(util::temp_folder(), prefix);
  if (path.empty()) throw std::runtime_error("A temporary file could not be created");
  return path;
}

void put_float(std::ofstream& out, float v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  out.write(bytes, 4);
}

}  // namespace

GridGeometry grid_geometry(double x_extent, double y_extent, double d1) {
  GridGeometry g;
  double c = d1 > 0 ? d1 / 4 : 10;
  if (x_extent > 0) {
    while (x_extent / c > 2048) c *= 2;
    while (x_extent / c < 256) c /= 2;
  }
  while (std::fabs(y_extent) / c > 2048) c *= 2;
  // Columns and rows from the settled cell size, so the grid spans the data along both.
  g.cell = c;
  g.nx = static_cast<int32_t>(util::round_half_even(x_extent / c + 1));
  g.ny = static_cast<int32_t>(util::round_half_even(y_extent / c + 1));
  float r = static_cast<float>(8 * c);
  if (1.5 * d1 > r) r = static_cast<float>(1.5 * d1);
  if (r < 5) r = 5;
  if (y_extent < r) r = static_cast<float>(y_extent);
  g.radius = r;
  return g;
}

void call_minc8(GridderArguments& a, int32_t& status) {
  if (!util::load_qelmath()) throw std::runtime_error("The numerical library is not available");
  auto* minc8 = kestrine::qelmath::qelmath_calls().MINC8;
  if (!minc8) throw std::runtime_error("The numerical library has no MINC8");
  const auto grid = kestrine::qelmath::text_arg(a.grid_file);
  const auto data = kestrine::qelmath::text_arg(a.data_file);
  minc8(grid.data, grid.length, &a.x0, &a.y0, &a.dx, &a.dy, &a.nx, &a.ny, &a.radius, data.data,
        data.length, &a.z_channel, &a.null_value, &a.channel_count, &a.coordinate_flag,
        &a.transform, &a.orientation, &a.z_min, &a.z_max, &a.angle, &status);
}

// Step 3 of the drawing: makes the grid when asked or when the stored one is gone, and
// shows it. Its status is its own, so that whatever the caller carries cannot hide a
// stored grid.
bool PseudosectionPanel::make_grid_image(bool update_grid, int32_t& grid_status) {
  const view::ViewState& s = view::view_state();
  grid_status = 0;
  const bool need = update_grid || layer_grid_file.empty() ||
                    !std::filesystem::exists(layer_grid_file) || !(grid_aspect > 0);
  if (need) {
    delete_layer_files();
    try {
      layer_data_file = new_temp_file("~QZlayer.dat");
      layer_grid_file = new_temp_file("~QZlayer.grd");
      layer_histogram_file = new_temp_file("~QZlayer.hst");
      grid_aspect = static_cast<float>(s.pseudosection_y_scale / s.pseudosection_x_scale);
      grid_x_min = s.pseudosection_x_min;
      grid_x_max = s.pseudosection_x_max;
      grid_y_min = grid_aspect * s.pseudosection_y_min;
      grid_y_max = grid_aspect * s.pseudosection_y_max;
      int32_t records = 0;
      {
        std::ofstream out(layer_data_file, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("The file cannot be created: " + layer_data_file);
        for (int32_t i = 1; i <= s.plot_point_count; ++i) {
          for (int32_t j = 1; j <= s.level_count; ++j) {
            if (first_reading(j, i) < 1) continue;
            float v = s.cell_values(j, i, colour.colour_index);
            if (!(v > kPresent)) continue;
            int32_t pcol = kWhite;
            get_display_value(colour.colour_index, colour.range_min, colour.range_max, v, pcol);
            put_float(out, static_cast<float>(s.display_plot_points[static_cast<size_t>(i)]));
            put_float(out,
                      static_cast<float>(-s.display_levels[static_cast<size_t>(j)] * grid_aspect));
            put_float(out, 0.0f);
            put_float(out, v);
            ++records;
          }
        }
        out.close();
        if (!out) throw std::runtime_error("The file cannot be written: " + layer_data_file);
      }
      if (records >= 5) {
        const auto& dipoles = node_display_state().rx_dipole_values;
        if (dipoles.size() < 2) throw std::runtime_error("The node has no receiver dipole length");
        const GridGeometry g =
            grid_geometry(grid_x_max - grid_x_min, grid_y_max - grid_y_min, dipoles[1]);
        GridderArguments a;
        a.grid_file = layer_grid_file;
        a.x0 = grid_x_min;
        a.y0 = -grid_y_max;
        a.dx = a.dy = g.cell;
        a.nx = g.nx;
        a.ny = g.ny;
        a.radius = g.radius;
        a.data_file = layer_data_file;
        a.z_channel = 2;
        a.null_value = -1e32f;
        a.channel_count = 2;
        gridder_(a, grid_status);
      }
    } catch (...) {
      // The point file never outlives the gridding.
      std::error_code ignored;
      if (!layer_data_file.empty()) std::filesystem::remove(layer_data_file, ignored);
      layer_data_file.clear();
      throw;
    }
    std::error_code ignored;
    if (!layer_data_file.empty()) std::filesystem::remove(layer_data_file, ignored);
    layer_data_file.clear();
  }
  if (grid_status != 0) return false;
  histogram_min = 0;
  histogram_max = 1;
  for (int32_t k = 1; k <= 4096; ++k) {
    histogram_counts[static_cast<size_t>(k)] = 1;
    histogram_cumulative[static_cast<size_t>(k)] = k;
  }
  // A flat histogram, so the image's colours run linearly over the positions 0..1 that
  // the values were given: the 4096 counts first, then the running sums.
  const std::span<const int32_t> counts(histogram_counts.data() + 1, 4096);
  const std::span<const int32_t> cumulative(histogram_cumulative.data() + 1, 4096);
  imagefiles::write_histogram_file(histogram_min, histogram_max, cumulative, counts,
                                   layer_histogram_file, grid_status);
  if (grid_status != 0) return false;
  ImageDisplayRequest request;
  request.grid_file = layer_grid_file;
  request.colour_style = 2;
  request.render_mode = 1;
  request.invert_selector = 1;
  request.scaling_mode = 2;
  request.histogram_file = layer_histogram_file;
  request.keep_bitmap = false;
  request.read_window = true;
  request.use_limits = false;
  request.limit_x_min = grid_x_min;
  request.limit_x_max = grid_x_max;
  request.limit_y_min = grid_y_min;
  request.limit_y_max = grid_y_max;
  request.margin = 0;
  request.max_cells = 512;
  ImagePlacement placement;
  image_display_(request, picture, placement, grid_status);
  return grid_status == 0;
}

void PseudosectionPanel::draw_pseudosection(bool update_grid, int32_t& status) {
  if (PseudosectionValid) return;
  view::ViewState& s = view::view_state();
  try {
    PseudosectionValid = false;
    picture.clear();
    set_pseudosection_display_scale();
    if (s.pseudosection_x_scale == 0 || s.pseudosection_y_scale == 0) {
      view_->picture_changed();
      return;
    }
    ++picture_drawings;
    if (grid_display == 1) {
      int32_t grid_status = 0;
      make_grid_image(update_grid, grid_status);
    }
    if (panel_plot_point < 1 || panel_plot_point > s.plot_point_count) panel_plot_point = 1;
    if (panel_level < 1 || panel_level > s.level_count) panel_level = 1;
    const int32_t cur = first_reading(panel_level, panel_plot_point);
    const bool tem = s.loaded_survey_type == db::SurveyType::Tem;
    const double height = picture.scaleHeight();
    auto position = [&](int32_t i, int32_t j, float& x, float& y) {
      x = static_cast<float>(
          (s.display_plot_points[static_cast<size_t>(i)] - s.pseudosection_x_min) *
          s.pseudosection_x_scale);
      y = static_cast<float>((s.display_levels[static_cast<size_t>(j)] - s.pseudosection_y_min) *
                             s.pseudosection_y_scale);
      if (tem) y = static_cast<float>(height - y);
    };
    std::vector<PanelDot> dots;
    double last_size = 0;
    bool drew = false;
    for (int32_t i = 1; i <= s.plot_point_count; ++i) {
      for (int32_t j = 1; j <= s.level_count; ++j) {
        const int32_t r = first_reading(j, i);
        if (r < 1) continue;
        float x = 0, y = 0;
        position(i, j, x, y);
        float v = cell_value(j, i);
        int32_t pcol = kWhite;
        float placed = v;
        get_display_value(colour.colour_index, colour.range_min, colour.range_max, placed, pcol);
        double size = s.dot_size;
        bool highlighted = false;
        if (cur >= 1) {
          const auto& a = s.display_readings.at(static_cast<size_t>(r));
          const auto& b = s.display_readings.at(static_cast<size_t>(cur));
          if (s.diagonal_highlight_mode == 0)
            highlighted = a.C1 == b.C1 && a.C2 == b.C2;
          else if (s.diagonal_highlight_mode == 1)
            highlighted = a.P1 == b.P1 && a.P2 == b.P2;
        }
        if (highlighted) size = 2.0 * s.dot_size;
        if (doApplyMask && s.display_readings.at(static_cast<size_t>(r)).DataMask == 1) v = -99999;
        if (highlighted) dots.push_back(dot(x, y, size + 4, kBlack));
        dots.push_back(dot(x, y, size, v > kPresent ? pcol : kWhite));
        dots.push_back(dot(x, y, 2, kBlack));
        last_size = size;
        drew = true;
      }
    }
    if (panel_plot_point >= 1 && panel_plot_point <= s.plot_point_count && panel_level >= 1 &&
        panel_level <= s.level_count) {
      float x = 0, y = 0;
      position(panel_plot_point, panel_level, x, y);
      dots.push_back(dot(x, y, 0.66 * (drew ? last_size : 10.0), kBlack));
    }
    pseudosection_dot_coverage().draw(picture.image(), dots);
    PseudosectionValid = true;
    view_->picture_changed();
    status = 0;
  } catch (const std::exception& e) {
    PseudosectionValid = false;
    status = -1;
    view_->picture_changed();
    kestrine::errors::show_error("There was an error displaying the pseudosection: ", e);
  }
}

}  // namespace orvex::display
