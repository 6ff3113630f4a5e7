// The profile of the current level above a pseudosection panel and the diagonal through
// its current cell beside it.
#include "display/display_state.h"
#include "db/readings/survey_types.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

namespace orvex::display {

namespace {

constexpr float kPresent = -9990;
constexpr double kNull = -9999;
constexpr int32_t kBlue = 0xFF0000;

int32_t log_axis(int32_t colour_index) {
  return (colour_index == 1 || colour_index == 2 || colour_index == 9) &&
                 util::program_preferences().DisplayLogRes == 1
             ? 1
             : 0;
}

}  // namespace

void PseudosectionPanel::current_point_line(GraphApi& g) {
  const view::ViewState& s = view::view_state();
  const double x = s.display_plot_points.at(static_cast<size_t>(panel_plot_point));
  g.DrawLine(x, g.axis(GraphAxis::YMin), x, g.axis(GraphAxis::YMax), kBlue, 2);
  g.DrawGraphics();
}

void PseudosectionPanel::draw_ip_profile(int32_t& status) {
  const view::ViewState& s = view::view_state();
  if (!ip_graph_) return;
  if (s.plot_point_count == 0 || s.level_count == 0 ||
      s.pseudosection_x_min >= s.pseudosection_x_max)
    return;
  GraphApi& g = *ip_graph_;
  try {
    if (IPProfileValid) {
      g.RefreshGraph(0);
      return;
    }
    g.ClearAll();
    const int32_t level = panel_level;
    int32_t n = 0;
    for (int32_t i = 1; i <= s.plot_point_count; ++i) n += first_reading(level, i) >= 1;
    if (n >= 2) {
      g.set_data_null(kNull);
      g.set_axis(GraphAxis::XMin, s.pseudosection_x_min);
      g.set_axis(GraphAxis::XMax, s.pseudosection_x_max);
      if (s.display_survey_type == db::SurveyType::Csem) {
        draw_csem_windows(g, level, n);
      } else {
        ip_profile_data.resize(2, n + 1);
        ip_profile_points.assign(static_cast<size_t>(n) + 1, 0);
        ip_profile_data.at(0, 0) = 1;
        ip_profile_data.at(1, 0) = 0;
        const int32_t axis = log_axis(colour.colour_index);
        float lo = 1e32f, hi = axis == 1 ? 0.0f : -1e32f;
        g.set_axis_types(0, axis);
        int32_t k = 0;
        for (int32_t i = 1; i <= s.plot_point_count; ++i) {
          if (first_reading(level, i) < 1) continue;
          ++k;
          float v = cell_value(level, i);
          if (v < 0 && colour.colour_index == 0) v = static_cast<float>(kNull);
          ip_profile_data.at(0, k) = s.display_plot_points[static_cast<size_t>(i)];
          ip_profile_data.at(1, k) = v;
          ip_profile_points[static_cast<size_t>(k)] = i;
          if (v > kPresent) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
          }
        }
        if (std::fabs(lo) <= 1e30f && std::fabs(hi) <= 1e30f) {
          if (lo >= hi) {
            lo -= 1;
            hi += 1;
          }
        } else {
          lo = -1;
          hi = 1;
        }
        g.set_chart_type(1);
        const double e = 0.05 * (static_cast<double>(hi) - lo);
        g.set_axis(GraphAxis::YMin, axis == 1 ? 0.8 * std::fabs(lo) : lo - e);
        g.set_axis(GraphAxis::YMax, hi + e);
        g.RegisterData(ip_profile_data);
      }
      g.DisplayChart();
      current_point_line(g);
    }
    g.set_enabled(true);
    IPProfileValid = true;
    status = 0;
  } catch (const std::exception&) {
    status = -1;
  }
}

// The CSEM form of the profile: every window of every plot point of the level as a point
// at its (flipped) time or frequency, coloured by its value.
void PseudosectionPanel::draw_csem_windows(GraphApi& g, int32_t level, int32_t n) {
  const DisplayState& s = display_state();
  const view::ViewState& v = view::view_state();
  auto reading_at = [&](int32_t i) -> const db::ReadingValues& {
    return v.display_readings.at(static_cast<size_t>(first_reading(level, i)));
  };
  int32_t w_max = 0;
  for (int32_t i = 1; i <= v.plot_point_count; ++i)
    if (first_reading(level, i) >= 1) w_max = std::max(w_max, reading_at(i).NumSamples);
  if (w_max == 0 || n == 0) return;
  csem_profile_points.assign(static_cast<size_t>(n) + 1, 0);
  csem_profile_data.resize(w_max + 1, n + 1);
  for (int32_t w = 0; w <= w_max; ++w)
    for (int32_t r = 0; r <= n; ++r) csem_profile_data.at(w, r) = -1.0;
  csem_profile_markers.resize(w_max, n);
  csem_profile_colours.resize(w_max, n);
  csem_profile_data.at(0, 0) = 1;
  for (int32_t w = 1; w <= w_max; ++w) csem_profile_data.at(w, 0) = 0;
  auto window_value = [&](const db::ReadingValues& r, int32_t w) -> float {
    const auto& d = r.ReadingData;
    if (s.display_window_index >= 1) return d.at(6, w);
    switch (s.display_csem_slot) {
      case 1:
        return d.at(4, w);
      case 2:
        return d.at(3, w);
      case 3:
        return d.at(4, w) * std::cos(d.at(3, w) / 1000.0f);
      case 4:
        return d.at(4, w) * std::sin(d.at(3, w) / 1000.0f);
      default:
        return d.at(4, w);
    }
  };
  auto windows_of = [](const db::ReadingValues& r) {
    return std::min(r.NumSamples, r.ReadingData.windows());
  };
  float f_lo = 1e32f, f_hi = -1e32f, v_lo = 1e32f, v_hi = -1e32f;
  int32_t k = 0;
  for (int32_t i = 1; i <= v.plot_point_count; ++i) {
    if (first_reading(level, i) < 1) continue;
    ++k;
    const auto& r = reading_at(i);
    csem_profile_points[static_cast<size_t>(k)] = i;
    csem_profile_data.at(0, k) = v.display_plot_points[static_cast<size_t>(i)];
    for (int32_t w = 1; w <= windows_of(r); ++w) {
      const float f = r.ReadingData.at(1, w);
      csem_profile_data.at(w, k) = f;
      csem_profile_markers.at(w, k) = 1;
      f_lo = std::min(f_lo, f);
      f_hi = std::max(f_hi, f);
      const float c = window_value(r, w);
      if (c > -990) {
        v_lo = std::min(v_lo, c);
        v_hi = std::max(v_hi, c);
      }
    }
  }
  if (f_hi <= -1e30f || f_lo > f_hi) {
    f_lo = -1;
    f_hi = 1;
  } else {
    f_lo -= 1;
    f_hi += 1;
  }
  if (v_hi <= -1e30f || v_lo > v_hi) {
    v_lo = -1;
    v_hi = 1;
  }
  const bool own_scale = s.display_window_index < 1 && s.display_csem_slot < 1;
  k = 0;
  for (int32_t i = 1; i <= v.plot_point_count; ++i) {
    if (first_reading(level, i) < 1) continue;
    ++k;
    const auto& r = reading_at(i);
    for (int32_t w = 1; w <= windows_of(r); ++w) {
      float c = window_value(r, w);
      int32_t pcol = 0;
      if (own_scale) {
        if (v_hi == v_lo) throw std::domain_error("Division by zero");
        const float t = c < v_lo ? 0.0f : c > v_hi ? 1.0f : (c - v_lo) / (v_hi - v_lo);
        pcol = position_colour(t);
      } else {
        get_display_value(colour.colour_index, colour.range_min, colour.range_max, c, pcol);
      }
      csem_profile_colours.at(w, k) = pcol;
    }
  }
  g.set_chart_type(0);
  // The flipped abscissa runs from 0 (the largest time or frequency) to the span; the
  // axis holds that run with a margin of 1 on each side.
  g.set_axis(GraphAxis::YMin, -1);
  g.set_axis(GraphAxis::YMax, (f_hi - 1) - (f_lo + 1) + 1);
  for (int32_t row = 1; row <= n; ++row)
    for (int32_t w = 1; w <= w_max; ++w) {
      double& cell = csem_profile_data.at(w, row);
      cell = cell == -1.0 ? kNull : (f_hi - cell - 1);
    }
  g.RegisterData(csem_profile_data);
  g.RegisterMarker(csem_profile_markers);
  g.RegisterMarkerColour(csem_profile_colours);
}

void PseudosectionPanel::draw_diagonal_profile(int32_t& status) {
  const view::ViewState& s = view::view_state();
  if (!diagonal_graph_) return;
  if (s.plot_point_count == 0 || s.level_count == 0 ||
      s.pseudosection_x_min >= s.pseudosection_x_max) {
    status = -1;
    return;
  }
  GraphApi& g = *diagonal_graph_;
  try {
    if (IPDiagonalProfileValid) {
      g.RefreshGraph(0);
      return;
    }
    g.ClearAll();
    const int32_t axis = log_axis(colour.colour_index);
    g.set_axis_types(0, axis);
    diagonal_point_count = 0;
    const bool inside = panel_plot_point >= 1 && panel_plot_point <= s.plot_point_count &&
                        panel_level >= 1 && panel_level <= s.level_count;
    const int32_t cur = inside ? first_reading(panel_level, panel_plot_point) : -1;
    if (cur >= 1) {
      const auto& c = s.display_readings.at(static_cast<size_t>(cur));
      auto matches = [&](int32_t j, int32_t i) {
        const int32_t r = first_reading(j, i);
        if (r < 1 || !(cell_value(j, i) > kPresent)) return false;
        const auto& a = s.display_readings.at(static_cast<size_t>(r));
        if (s.diagonal_highlight_mode == 1) return a.P1 == c.P1 && a.P2 == c.P2;
        return a.C1 == c.C1 && a.C2 == c.C2;
      };
      // The cells on the diagonal, found in one walk of the grid.
      std::vector<std::array<int32_t, 2>> on_diagonal;
      for (int32_t i = 1; i <= s.plot_point_count; ++i)
        for (int32_t j = 1; j <= s.level_count; ++j)
          if (matches(j, i)) on_diagonal.push_back({i, j});
      const auto m = static_cast<int32_t>(on_diagonal.size());
      if (m >= 2) {
        diagonal_point_count = m;
        diagonal_data.resize(2, m + 1);
        diagonal_cells.assign(static_cast<size_t>(m) + 1, {0, 0});
        diagonal_data.at(0, 0) = 1;
        diagonal_data.at(1, 0) = 0;
        float lo = axis == 1 ? 1e32f : 0.0f, hi = 0;
        double p_lo = 1e32, p_hi = -1e32;
        for (int32_t k = 1; k <= m; ++k) {
          const auto [i, j] = on_diagonal[static_cast<size_t>(k - 1)];
          const double p = s.display_plot_points[static_cast<size_t>(i)];
          const float v = cell_value(j, i);
          diagonal_data.at(0, k) = p;
          diagonal_data.at(1, k) = v;
          diagonal_cells[static_cast<size_t>(k)] = {i, j};
          p_lo = std::min(p_lo, p);
          p_hi = std::max(p_hi, p);
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        if (p_lo >= p_hi) {
          p_lo = s.pseudosection_x_min;
          p_hi = s.pseudosection_x_max;
        }
        if (hi < -1e30f) {
          lo = -1;
          hi = 1;
        } else if (lo == hi) {
          lo -= 1;
          hi += 1;
        }
        g.set_data_null(kNull);
        g.set_axis(GraphAxis::XMin, p_lo);
        g.set_axis(GraphAxis::XMax, p_hi);
        const double e = 0.05 * (static_cast<double>(hi) - lo);
        g.set_axis(GraphAxis::YMin, axis == 1 ? 0.8 * std::fabs(lo) : lo - e);
        g.set_axis(GraphAxis::YMax, hi + e);
        g.RegisterData(diagonal_data);
        g.DisplayChart();
        current_point_line(g);
      }
    }
    g.set_enabled(true);
    status = 0;
    IPDiagonalProfileValid = true;
  } catch (const std::exception&) {
    status = -1;
  }
}

}  // namespace orvex::display
