#include "display/pseudosection/pseudosection_panel.h"

#include "db/readings/survey_types.h"
#include "debuglog/ignore_failure.h"
#include "display/display_state.h"
#include "display/image/image_display.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

namespace orvex::display {

namespace {

// Key codes of the navigation keys and the direction each raises.
struct NavigationKey {
  int32_t code;
  int16_t direction;
};
constexpr NavigationKey kNavigationKeys[] = {{36, 0}, {38, 1}, {33, 2}, {37, 3},
                                             {39, 4}, {35, 5}, {40, 6}, {34, 7}};
constexpr int32_t kKeyUp = 38, kKeyDown = 40;

}  // namespace

void PanelPicture::set_size(int32_t width, int32_t height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (image_.width() == width && image_.height() == height) return;
  // AutoRedraw: what was drawn stays, the new area is white.
  QImage resized(QSize(width, height), QImage::Format_RGB32);
  resized.fill(Qt::white);
  QPainter p(&resized);
  p.drawImage(0, 0, image_);
  p.end();
  image_ = resized;
}

void PanelPicture::clear() { image_.fill(Qt::white); }

void PanelPicture::paintStretched(const QImage& source, const QRectF& target) {
  if (source.isNull()) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(target, source);
}

PseudosectionPanel::PseudosectionPanel()
    : histogram_cumulative(4098, 0), histogram_counts(4098, 0) {
  for (const auto& text : initial_sections()) Combo_colour_section.add(text);
  // Selecting the first entry shows "Resistivity" without running the handler.
  Combo_colour_section.on_click = nullptr;
  Combo_colour_section.select(0);
  Combo_colour_section.on_click = [this] { colour_list_clicked(Combo_colour_section.index()); };
  gridder_ = call_minc8;
  image_display_ = [](ImageDisplayRequest& r, PictureSurface& s, ImagePlacement& p,
                      int32_t& status) { display_grid_image(r, s, p, status); };
}

PseudosectionPanel::~PseudosectionPanel() { Terminate(); }

void PseudosectionPanel::set_pseudosection_display_scale() {
  view::ViewState& s = view::view_state();
  if (s.pseudosection_x_max - s.pseudosection_x_min > 0)
    s.pseudosection_x_scale =
        picture.scaleWidth() / (s.pseudosection_x_max - s.pseudosection_x_min);
  if (s.pseudosection_y_max - s.pseudosection_y_min > 0)
    s.pseudosection_y_scale =
        picture.scaleHeight() / (s.pseudosection_y_max - s.pseudosection_y_min);
}

void PseudosectionPanel::get_display_index_and_range(int32_t& colour_index, float& range_min,
                                                     float& range_max) {
  colour_index = colour.colour_index;
  range_min = colour.range_min;
  range_max = colour.range_max;
}

void PseudosectionPanel::set_display_index_and_range(int32_t section) {
  if (display::set_display_index_and_range(section, colour)) {
    Combo_colour_section.deselect();
    if (Combo_colour_section.count() > 0) {
      auto handler = std::move(Combo_colour_section.on_click);
      Combo_colour_section.on_click = nullptr;
      Combo_colour_section.select(0);
      Combo_colour_section.on_click = std::move(handler);
    }
    view_->controls_changed();
  }
}

void PseudosectionPanel::get_display_value(int32_t colour_index, float range_min, float range_max,
                                           float& cval, int32_t& pcol) const {
  display::get_display_value(colour_index, range_min, range_max, cval, pcol);
}

void PseudosectionPanel::setCurrentDisplayColourSection(int32_t section) {
  colour.section = section;
  sync_show_grid_button();
  if (section >= 0 && section < Combo_colour_section.count()) Combo_colour_section.select(section);
  view_->controls_changed();
}

void PseudosectionPanel::sync_show_grid_button() {
  const int32_t s = colour.section;
  const auto& modes = display_state().colour_section_display_mode;
  if (s < 0 || s >= static_cast<int32_t>(modes.size())) return;
  grid_display = modes[static_cast<size_t>(s)];
  show_grid_caption = grid_display == 1 ? "Show Dots" : "Show Grid";
  view_->controls_changed();
}

void PseudosectionPanel::setSplitterRatioTop(float ratio) {
  profile_splitter_events = false;
  kestrine::debuglog::ignore_failure("the ratio stays as the view had it",
                                     [&] { view_->set_profile_ratio(ratio); });
  profile_splitter_events = true;
}

void PseudosectionPanel::setSplitterRatioLeft(float ratio) {
  diagonal_splitter_events = false;
  kestrine::debuglog::ignore_failure("the ratio stays as the view had it",
                                     [&] { view_->set_diagonal_ratio(ratio); });
  diagonal_splitter_events = true;
}

void PseudosectionPanel::update_pseudosection_display(bool update_grid, int32_t plot_point,
                                                      int32_t level, int32_t& ierr) {
  const view::ViewState& s = view::view_state();
  if (s.display_reading_count <= 0 || s.plot_point_count == 0 || s.level_count == 0) {
    ierr = -1;
    return;
  }
  try {
    panel_plot_point = plot_point < 1 || plot_point > s.plot_point_count ? 1 : plot_point;
    panel_level = level < 1 || level > s.level_count ? 1 : level;
    if (colour.section < 0) colour.section = 0;
    // A section past the list cannot be shown.
    if (colour.section >= Combo_colour_section.count()) {
      ierr = -1;
      return;
    }
    if (Combo_colour_section.index() != colour.section) Combo_colour_section.select(colour.section);
    view_->controls_changed();
    if (colour.range_min >= colour.range_max) set_display_index_and_range(colour.section);
    PseudosectionValid = false;
    int32_t status = 0;
    draw_pseudosection(update_grid, status);
    IPProfileValid = false;
    draw_ip_profile(status);
    IPDiagonalProfileValid = false;
    draw_diagonal_profile(status);
    ierr = 0;
  } catch (const std::exception&) {
    ierr = -1;
  }
}

void PseudosectionPanel::ClearPsueodosectionDisplay() {
  const view::ViewState& s = view::view_state();
  kestrine::debuglog::ignore_failure("an error in the panel's handler ends it quietly", [&] {
    PseudosectionValid = false;
    picture.clear();
    view_->picture_changed();
    IPProfileValid = false;
    if (ip_graph_) ip_graph_->ClearAll();
    IPDiagonalProfileValid = false;
    if (diagonal_graph_) diagonal_graph_->ClearAll();
    set_pseudosection_display_scale();
    const SectionList list = section_list_for(s.display_data_type, s.display_survey_type);
    auto handler = std::move(Combo_colour_section.on_click);
    Combo_colour_section.on_click = nullptr;
    Combo_colour_section.clear();
    for (const auto& text : current_section_list(list)) Combo_colour_section.add(text);
    if (colour.section >= 0 && colour.section < Combo_colour_section.count())
      Combo_colour_section.select(colour.section);
    Combo_colour_section.on_click = std::move(handler);
    if (list == SectionList::TimeDomain) {
      const bool corners = s.display_survey_type != db::SurveyType::Tem &&
                           s.display_survey_type != db::SurveyType::Rip;
      for (size_t i : {0u, 2u, 5u, 7u}) nextrepeat_visible[i] = corners;
    }
    view_->controls_changed();
  });
}

void PseudosectionPanel::colour_list_clicked(int32_t index) {
  if (index == colour.section) return;
  kestrine::debuglog::ignore_failure("an error in the panel's handler ends it quietly", [&] {
    colour.section = index;
    set_display_index_and_range(index);
    sync_show_grid_button();
    PseudosectionValid = false;
    int32_t status = 0;
    draw_pseudosection(true, status);
  });
}

void PseudosectionPanel::nextrepeat_clicked(int16_t index) {
  if (events.SelectNextRepeat) events.SelectNextRepeat(index);
}

void PseudosectionPanel::set_plot_limits_clicked() {
  kestrine::debuglog::ignore_failure("an error in the panel's handler ends it quietly", [&] {
    const DisplayState& s = display_state();
    const view::ViewState& v = view::view_state();
    const bool csem = v.loaded_survey_type == db::SurveyType::Csem;
    // The range of the value the section shows goes to the pair the section reads.
    const int32_t pair = section_range_pair(colour.section, csem);
    std::optional<view::ValueRange> shown;
    if (pair >= 0) {
      if (csem) {
        const int32_t w = s.display_window_index;
        if (w >= 1 && w < static_cast<int32_t>(v.window_value_ranges.size()))
          shown = v.window_value_ranges[static_cast<size_t>(w)];
      } else if (colour.colour_index >= 0 && colour.colour_index <= 12) {
        shown = v.value_ranges[static_cast<size_t>(colour.colour_index)];
      }
    }
    // A grid without values of the section has no range to give.
    if (shown && shown->min < shown->max)
      util::program_preferences().colour_ranges[static_cast<size_t>(pair)] = {shown->min,
                                                                              shown->max};
    if (events.SetPlotLimits) events.SetPlotLimits();
    PseudosectionValid = false;
    int32_t status = 0;
    draw_pseudosection(true, status);
  });
}

void PseudosectionPanel::show_grid_clicked() {
  kestrine::debuglog::ignore_failure("an error in the panel's handler ends it quietly", [&] {
    if (show_grid_caption == "Show Grid") {
      grid_display = 1;
      show_grid_caption = "Show Dots";
    } else {
      grid_display = 0;
      show_grid_caption = "Show Grid";
    }
    view_->controls_changed();
    PseudosectionValid = false;
    int32_t status = 0;
    draw_pseudosection(true, status);
    if (events.PseudosectionDisplayModeChanged)
      events.PseudosectionDisplayModeChanged(grid_display);
  });
}

void PseudosectionPanel::picture_mouse_move(int16_t button, int16_t shift, float x, float y) {
  const view::ViewState& s = view::view_state();
  if (s.pseudosection_x_scale == 0 || s.pseudosection_y_scale == 0) return;
  const double xp = x / s.pseudosection_x_scale + s.pseudosection_x_min;
  const double y_from_edge =
      s.loaded_survey_type == db::SurveyType::Tem ? picture.scaleHeight() - y : y;
  const double yp = y_from_edge / s.pseudosection_y_scale + s.pseudosection_y_min;
  if (events.PseudosectionMouseMove)
    events.PseudosectionMouseMove(button, shift, x, y, caption(), xp, yp);
}

void PseudosectionPanel::picture_mouse_down(int16_t button, int16_t shift, float x, float y) {
  const view::ViewState& s = view::view_state();
  if (!(s.pseudosection_x_scale > 0 && s.pseudosection_y_scale > 0)) return;
  kestrine::debuglog::ignore_failure("a click the picture cannot place picks nothing", [&] {
    const float xp = static_cast<float>(x / s.pseudosection_x_scale + s.pseudosection_x_min);
    const double y_from_edge =
        s.loaded_survey_type == db::SurveyType::Tem ? picture.scaleHeight() - y : y;
    const float yp =
        static_cast<float>(y_from_edge / s.pseudosection_y_scale + s.pseudosection_y_min);
    const int32_t np = s.plot_point_count, nl = s.level_count;
    double w = 1;
    if (np >= 2 && nl >= 2) {
      const double level_span = s.display_levels[static_cast<size_t>(nl)] - s.display_levels[1];
      const double point_span =
          s.display_plot_points[static_cast<size_t>(np)] - s.display_plot_points[1];
      if (level_span != 0) w = (point_span * nl / level_span) / np * 2;
    }
    double best = 1e32;
    int32_t best_i = 0, best_j = 0;
    for (int32_t i = 1; i <= np; ++i) {
      for (int32_t j = 1; j <= nl; ++j) {
        if (first_reading(j, i) <= 0) continue;
        const double dx = xp - s.display_plot_points[static_cast<size_t>(i)];
        const double dy = w * (yp - s.display_levels[static_cast<size_t>(j)]);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
          best = d;
          best_i = i;
          best_j = j;
        }
      }
    }
    if (events.PseudosectionMouseDown)
      events.PseudosectionMouseDown(button, shift, x, y, best_i, best_j);
  });
}

bool PseudosectionPanel::key_down(int32_t key_code) {
  if (colour_list_has_focus && (key_code == kKeyUp || key_code == kKeyDown)) return false;
  for (const auto& k : kNavigationKeys) {
    if (k.code != key_code) continue;
    if (events.SelectNextRepeat) events.SelectNextRepeat(k.direction);
    return true;
  }
  return false;
}

void PseudosectionPanel::ip_profile_mouse_move(int16_t button, int16_t shift, float x, float y,
                                               int32_t in_view, double xp, double yp) {
  const DisplayState& s = display_state();
  const view::ViewState& v = view::view_state();
  std::string text = caption();
  if (v.loaded_survey_type == db::SurveyType::Csem) {
    if (s.display_window_index > 0) {
      text = "AppRho";
    } else {
      switch (s.display_csem_slot) {
        case 1:
          text = "Magnitude";
          break;
        case 2:
          text = "Phase";
          break;
        case 3:
          text = "Real";
          break;
        case 4:
          text = "Imag";
          break;
        default:
          if (s.display_csem_slot <= 0)
            text = v.cr_plot_mode == 0 || v.cr_plot_mode == 1 ? "Magnitude"
                   : v.cr_plot_mode == 2                      ? "Phase"
                                                              : "";
      }
    }
  }
  const double y_max = ip_graph_ ? ip_graph_->axis(GraphAxis::YMax) : 0;
  if (events.IPprofileMouseMove)
    events.IPprofileMouseMove(button, shift, x, y, in_view, text, xp, y_max - yp - 1);
}

void PseudosectionPanel::diagonal_mouse_move(double xp, double yp) {
  if (events.UpdateStatusBarDisplay) events.UpdateStatusBarDisplay(caption() + " Diagonal", xp, yp);
}

void PseudosectionPanel::ip_profile_point_selected(int32_t data_point) {
  if (!IPProfileValid) return;
  const auto& points = view::view_state().loaded_survey_type == db::SurveyType::Csem
                           ? csem_profile_points
                           : ip_profile_points;
  if (data_point < 1 || data_point >= static_cast<int32_t>(points.size())) return;
  if (events.PseudosectionPointSelected)
    events.PseudosectionPointSelected(points[static_cast<size_t>(data_point)], panel_level);
}

void PseudosectionPanel::diagonal_point_selected(int32_t data_point) {
  if (!IPProfileValid || diagonal_point_count <= 0) return;
  if (data_point < 1 || static_cast<size_t>(data_point) >= diagonal_cells.size()) return;
  if (events.PseudosectionPointSelected)
    events.PseudosectionPointSelected(diagonal_cells[static_cast<size_t>(data_point)][0],
                                      diagonal_cells[static_cast<size_t>(data_point)][1]);
}

void PseudosectionPanel::picture_resized(int32_t width_px, int32_t height_px) {
  picture.set_size(width_px, height_px);
  view_->picture_changed();
  if (profile_splitter_events && events.SplitterProfilePseudosectionResize)
    events.SplitterProfilePseudosectionResize(view_->profile_ratio());
}

std::optional<std::array<int32_t, 4>> PseudosectionPanel::left_pane_resized(int32_t width,
                                                                            int32_t height) {
  if (width < 1800 || height < 900) return std::nullopt;
  return std::array<int32_t, 4>{0, 0, width - 75, height - 90};
}

std::optional<PseudosectionPanel::RightPaneLayout> PseudosectionPanel::right_pane_resized(
    int32_t width, int32_t height, int32_t list_height, int32_t frame_height) {
  if (width < 2000 || height < 1800) return std::nullopt;
  RightPaneLayout layout;
  layout.list_width = width - 75;
  layout.graph_width = width - 75;
  layout.graph_height = height - list_height - frame_height - 30;
  kestrine::debuglog::ignore_failure("a resize draws what it can", [&] {
    if (IPProfileValid && ip_graph_) ip_graph_->RefreshGraph(0);
    const view::ViewState& s = view::view_state();
    if (PseudosectionValid && s.pseudosection_y_max > s.pseudosection_y_min) {
      int32_t status = 0;
      draw_diagonal_profile(status);
    }
  });
  if (diagonal_splitter_events && events.SplitterDiagonalPseudosectionResize)
    events.SplitterDiagonalPseudosectionResize(view_->diagonal_ratio());
  return layout;
}

void PseudosectionPanel::profile_splitter_resized() {
  kestrine::debuglog::ignore_failure("a resize draws what it can", [&] {
    if (IPProfileValid && ip_graph_) ip_graph_->RefreshGraph(0);
    view::ViewState& s = view::view_state();
    if (PseudosectionValid && s.pseudosection_y_max > s.pseudosection_y_min) {
      PseudosectionValid = false;
      const double outer = view_->picture_outer_height();
      s.pseudosection_y_scale = (outer > 0 ? outer : picture.scaleHeight()) /
                                (s.pseudosection_y_max - s.pseudosection_y_min);
      int32_t status = 0;
      draw_pseudosection(true, status);
      draw_ip_profile(status);
    }
  });
}

void PseudosectionPanel::delete_layer_files() {
  for (std::string* path : {&layer_data_file, &layer_grid_file, &layer_histogram_file}) {
    if (!path->empty()) {
      std::error_code ignored;
      std::filesystem::remove(*path, ignored);
    }
    path->clear();
  }
}

void PseudosectionPanel::Terminate() { delete_layer_files(); }

int32_t PseudosectionPanel::first_reading(int32_t level, int32_t plot_point) const {
  const view::ViewState& s = view::view_state();
  if (level < 1 || plot_point < 1 || level >= s.cell_reading_range.n1 ||
      plot_point >= s.cell_reading_range.n2 || s.cell_reading_range.n3 < 2)
    return -1;
  return s.cell_reading_range(level, plot_point, 1);
}

float PseudosectionPanel::cell_value(int32_t level, int32_t plot_point) const {
  const DisplayState& s = display_state();
  const view::ViewState& v = view::view_state();
  // A selector past its table has no value to show.
  constexpr float kMissing = -99999;
  if (s.display_window_index >= 1)
    return s.display_window_index < v.window_cell_values.n3
               ? v.window_cell_values(level, plot_point, s.display_window_index)
               : kMissing;
  if (s.display_csem_slot >= 1)
    return s.display_csem_slot < v.csem_cell_values.n3
               ? v.csem_cell_values(level, plot_point, s.display_csem_slot)
               : kMissing;
  return v.cell_values(level, plot_point, colour.colour_index);
}

}  // namespace orvex::display
