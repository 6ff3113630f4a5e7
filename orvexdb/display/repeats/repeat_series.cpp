#include "display/repeats/repeat_series.h"

#include "db/readings/survey_types.h"
#include "display/repeats/repeat_editor_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "processing/decay/em_coupling.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvex::display {

SeriesContext series_context() {
  const view::ViewState& s = view::view_state();
  const util::ProgramPreferences& p = util::program_preferences();
  const RepeatEditorState& e = repeat_editor_state();
  SeriesContext ctx;
  ctx.frequency_domain = s.loaded_data_type == db::DataType::FrequencyDomain;
  ctx.tem = s.loaded_survey_type == db::SurveyType::Tem;
  ctx.csem = s.loaded_survey_type == db::SurveyType::Csem;
  ctx.plot_kind = s.cr_plot_mode;
  ctx.raw = p.display_raw_decay != 0;
  ctx.first_channel = p.decay_plot_first_channel;
  ctx.last_channel = p.decay_plot_last_channel;
  ctx.decoupling_method = p.DecouplingMethod;
  ctx.hide_merge = e.Check_hide_merge && ctx.tem && e.display_gains.size() > 1;
  if (ctx.hide_merge) ctx.lowest_gain = e.display_gains.front();
  ctx.merge_centre = p.tem_merge_centre_window;
  ctx.merge_width = p.tem_merge_taper_width;
  return ctx;
}

namespace {

constexpr double kNull = -9999;

bool removes_coupling(const db::ReadingValues& r, const SeriesContext& ctx) {
  return !ctx.tem && r.EMC_apply == 1 && r.EMC_nwind >= 1 && r.EMC_dt > 0 && r.EMC_ha != 0 &&
         !(r.EMC_ha < -9990) && r.EMC_hb > 0;
}

std::vector<SeriesPoint> time_series_points(const db::ReadingValues& r, const SeriesContext& ctx,
                                            int32_t rows) {
  const int32_t m = std::min({r.NumSamples, rows, r.ReadingData.windows()});
  std::vector<SeriesPoint> points;
  if (m < 1) return points;
  std::vector<float> coupling;
  if (removes_coupling(r, ctx)) {
    processing::ProcessingState& p = processing::processing_state();
    p.em_model = {r.EMC_nwind, r.EMC_dt, r.EMC_ha, r.EMC_hb, r.EMC_hc};
    processing::calc_em_coupling_curve(m);
    coupling = p.em_curve_means;
  }
  for (int32_t j = 1; j <= m; ++j) {
    double y = r.ReadingData.at(1, j);
    // The coupling is taken off the plotted value only; the stored samples stay.
    if (!coupling.empty()) y -= coupling[static_cast<size_t>(j - 1)];
    points.push_back({(j - 1) * 1000.0 / r.SamplesPerSecond, y});
  }
  return points;
}

// Real or imaginary part of window j from its magnitude (column 4) and phase (column 3).
double part(const db::DecayMatrix& m, int32_t j, bool imaginary) {
  const double angle = m.at(3, j) / 1000.0;
  return m.at(4, j) * (imaginary ? std::sin(angle) : std::cos(angle));
}

double decoupled(const std::array<double, 3>& c, double w2, double w3, double w4) {
  return c[0] * w2 - c[1] * w3 + c[2] * w4;
}

SeriesPoint first_frequency_point(const db::ReadingValues& r, const SeriesContext& ctx) {
  const db::DecayMatrix& m = r.ReadingData;
  const int32_t c = ctx.value_column();
  if (ctx.plot_kind == kSpectral && m.at(c + 1, 1) <= -1e30) return {0, 0};
  SeriesPoint p{m.at(1, 1), kNull};
  if (m.windows() < 4) return p;
  const auto k = decoupling_coefficients(ctx.decoupling_method);
  auto column = [&](int32_t col) { return decoupled(k, m.at(col, 2), m.at(col, 3), m.at(col, 4)); };
  auto parts = [&](bool imaginary) {
    return decoupled(k, part(m, 2, imaginary), part(m, 3, imaginary), part(m, 4, imaginary));
  };
  switch (ctx.plot_kind) {
    case kPhase:
      p.y = column(3);
      break;
    case kMagnitude:
      p.y = column(4);
      break;
    case kAppRho:
      p.y = column(6);
      break;
    case kReal:
      p.y = parts(false);
      break;
    case kImaginary:
      p.y = parts(true);
      break;
    default:
      p = {parts(false), parts(true)};
      break;
  }
  return p;
}

}  // namespace

int32_t SeriesContext::value_column() const {
  if (frequency_domain) {
    if (plot_kind == kMagnitude) return raw && !csem ? 6 : 4;
    if (plot_kind == kAppRho && csem) return 6;
    return raw && !csem ? 5 : 3;
  }
  if (raw && !csem) return 6;
  return tem ? 3 : 4;
}

std::array<double, 3> decoupling_coefficients(int32_t method) {
  if (method == 1) return {2.11413, 1.72825, 0.61412};
  if (method == 2) return {2.46828, 2.49183, 1.02355};
  return {1.875, 1.25, 0.375};
}

int32_t repeat_point_count(const db::ReadingValues& r, const SeriesContext& ctx) {
  if (r.SamplesPerSecond > 0 || !ctx.has_channel_range()) return r.NumSamples;
  return std::min(r.NumSamples, ctx.last_window(r.NumSamples)) - ctx.first_window() + 1;
}

int32_t shown_decay_window(const db::ReadingValues& r, const SeriesContext& ctx, int32_t k) {
  // One window is drawn as a level of two points.
  if (r.NumSamples == 1) return 1;
  return ctx.has_channel_range() ? ctx.first_window() + k - 1 : k;
}

SeriesPoint windowed_point(const db::ReadingValues& r, const SeriesContext& ctx, int32_t j) {
  try {
    const db::DecayMatrix& m = r.ReadingData;
    const int32_t c = ctx.value_column();
    if (!ctx.frequency_domain) return {m.at(1, j), m.at(c, j)};
    if (j == 1) return first_frequency_point(r, ctx);
    const double angle = m.at(c, j) / 1000.0;
    switch (ctx.plot_kind) {
      case kReal:
        return {m.at(1, j), m.at(c + 1, j) * std::cos(angle)};
      case kImaginary:
        return {m.at(1, j), m.at(c + 1, j) * std::sin(angle)};
      case kSpectral:
        return {m.at(c + 1, j) * std::cos(angle), m.at(c + 1, j) * std::sin(angle)};
      default:
        return {m.at(1, j), m.at(c, j)};
    }
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<SeriesPoint> repeat_series_points(const db::ReadingValues& r, const SeriesContext& ctx,
                                              int32_t rows) {
  if (r.SamplesPerSecond > 0) return time_series_points(r, ctx, rows);
  const db::DecayMatrix& m = r.ReadingData;
  const int32_t n = std::min(r.NumSamples, m.windows());
  std::vector<SeriesPoint> points;
  std::vector<int32_t> windows;
  if (!ctx.has_channel_range()) {
    for (int32_t j = 1; j <= std::min(n, rows); ++j) {
      points.push_back(windowed_point(r, ctx, j));
      windows.push_back(j);
    }
  } else {
    const int32_t first = ctx.first_window();
    const int32_t last = std::min(ctx.last_window(n), n);
    const int32_t c = ctx.value_column();
    for (int32_t w = first; w <= last && w - first + 1 <= rows; ++w) {
      points.push_back({m.at(1, w), m.at(c, w)});
      windows.push_back(w);
    }
  }
  if (r.NumSamples == 1 && points.size() == 1 && n >= 1) {
    // One window is drawn as a level across its width.
    const double y = m.at(ctx.value_column(), 1);
    points = {{m.at(1, 1) - m.at(2, 1) / 2.0, y}, {m.at(2, 1) / 2.0 + m.at(1, 1), y}};
    windows = {1, 1};
  }
  if (ctx.hide_merge) {
    const bool lowest = r.Gain == ctx.lowest_gain;
    for (size_t i = 0; i < points.size(); ++i) {
      const int32_t w = windows[i];
      if ((lowest && w > ctx.merge_centre + ctx.merge_width + 1) ||
          (!lowest && w < ctx.merge_centre - ctx.merge_width))
        points[i].y = kNull;
    }
  }
  return points;
}

}  // namespace orvex::display
