#include "errors/error_report.h"
#include "db/readings/survey_types.h"
#include "processing/site_map/level_data.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace orvex::processing {

namespace {

constexpr float missing = -9999.0f;

struct Mean {
  int32_t count = 0;
  double sum = 0;
  void add(double v) {
    ++count;
    sum += v;
  }
  double value() const { return count > 0 ? sum / count : missing; }
};

struct Bucket {
  int32_t count = 0;
  double sum = 0;
  float offset_x = 0, offset_y = 0;
};

struct Group {
  int32_t readings = 0, not_used = 0, not_res = 0, not_ip = 0, contributing = 0, edited = 0;
  Mean res, res_error, res_model, res_misfit;
  Mean mx, mx_error, mx_model, mx_misfit;
  Mean vp, sp, current, contact;
  double largest_sd = 0;
  Bucket a, b;
};

using Key = std::array<double, 6>;

Key key_of(const db::ReadingValues& r) {
  return {r.TxLineNumber, r.RxLineNumber, r.C1, r.C2, r.P1, r.P2};
}

bool same_group(const Key& key, const db::ReadingValues& r, bool vector_mode) {
  if (vector_mode) return r.RxLineNumber == key[1];
  return key_of(r) == key;
}

float single(double v) {
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) throw std::overflow_error("Overflow");
  return static_cast<float>(v);
}

// A count slot: -9999 for none; the count raises the display's maximum of the slot.
void count_slot(std::array<float, level_slot_count>& values, int32_t slot, int32_t count) {
  int32_t& maximum =
      view::view_state().cell_count_maxima[static_cast<size_t>(view::count_maximum_position(slot))];
  if (count > maximum) maximum = count;
  values[static_cast<size_t>(slot)] = count == 0 ? missing : static_cast<float>(count);
}

void add_measure(double value, double error, double model, Mean& sum, Mean& error_sum,
                 Mean& model_sum, Mean& misfit) {
  sum.add(value);
  if (error > 0) error_sum.add(std::fabs(error / std::max(std::fabs(value), 1.0)) * 100);
  if (model > -9990) model_sum.add(model);
  if (error > 0 && model > -9990) misfit.add((model - value) / error);
}

void write_point(LevelDisplay& level, const Group& g, const Key& key,
                 const db::ReadingValues& last) {
  const int32_t p = ++level.level_point_count;
  auto& v = level.level_point_values[static_cast<size_t>(p)];
  v.fill(0);
  v[0] = single(g.largest_sd);
  const Mean* means[] = {&g.res, &g.res_model, &g.res_error, &g.res_misfit,
                         &g.mx,  &g.mx_model,  &g.mx_error,  &g.mx_misfit,
                         &g.vp,  &g.sp,        &g.current,   &g.contact};
  for (size_t s = 0; s < 12; ++s) v[s + 1] = single(means[s]->value());
  count_slot(v, 13, std::min(g.a.count, g.b.count));
  const double mean_a = g.a.count > 0 ? g.a.sum / g.a.count : 0;
  const double mean_b = g.b.count > 0 ? g.b.sum / g.b.count : 0;
  if (g.a.count > 0) {
    count_slot(v, 14, g.a.count);
    v[15] = single(mean_a);
  } else {
    v[14] = v[15] = missing;
  }
  if (g.b.count > 0) {
    count_slot(v, 16, g.b.count);
    v[17] = single(mean_b);
  } else {
    v[16] = v[17] = missing;
  }
  const bool both = g.a.count > 0 && g.b.count > 0;
  if (both && view::view_state().display_survey_type == db::SurveyType::Rip) {
    v[15] = single(mean_a * g.a.offset_x + mean_b * g.b.offset_x);
    v[17] = single(mean_a * g.a.offset_y + mean_b * g.b.offset_y);
  }
  if (both) {
    const double size = std::fabs(mean_a) + std::fabs(mean_b);
    // Two zero means differ by nothing.
    v[18] = size > 0 ? single(100 * std::fabs(std::fabs(mean_a) - std::fabs(mean_b)) / size) : 0;
  } else {
    v[18] = missing;
  }
  count_slot(v, 19, g.edited);
  count_slot(v, 21, g.readings);
  count_slot(v, 22, g.not_used);
  count_slot(v, 23, g.not_res);
  count_slot(v, 24, g.not_ip);
  auto& pos = level.level_point_positions[static_cast<size_t>(p)];
  for (size_t k = 0; k < 6; ++k) pos[k + 1] = key[k];
  pos[7] = last.PlotPointX;
  pos[8] = last.PlotPointY;
  pos[9] = last.MapPlotPointX;
  pos[10] = last.MapPlotPointY;
}

// One reading into its group's accumulators.
void accumulate(const db::ReadingValues& r, bool vector_mode, int32_t survey_type, double depth,
                Group& g) {
  ++g.readings;
  if (r.UseReading == 0) ++g.not_used;
  if (r.UseRes == 0) ++g.not_res;
  if (r.UseIP == 0) ++g.not_ip;
  if (r.UseReading == 0) return;
  const bool off_level = std::fabs(r.PseudoDepth - depth) > 0.1;
  if (r.UseRes != 0) {
    const double res = r.ApparentResistivity;
    if (res > -9990) {
      if (vector_mode) {
        Bucket& bucket = r.Component == "Ey" ? g.b : g.a;
        ++bucket.count;
        bucket.sum += r.PrimaryVoltage > 0 ? res : -res;
        bucket.offset_x = r.RxOffsetX;
        bucket.offset_y = r.RxOffsetY;
      } else if (r.ReadingSense > 0) {
        ++g.a.count;
        g.a.sum += res;
      } else if (r.ReadingSense < 0) {
        ++g.b.count;
        g.b.sum += res;
      }
      if (vector_mode && off_level) return;
      ++g.contributing;
      add_measure(res, r.ApparentResistivityError, r.ApparentResistivityModel, g.res, g.res_error,
                  g.res_model, g.res_misfit);
    }
    if (r.PrimaryVoltage > -9990) g.vp.add(r.PrimaryVoltage);
  }
  if (vector_mode && off_level) return;
  if (r.UseIP != 0) {
    ++g.contributing;
    if (r.Mx > -9990)
      add_measure(r.Mx, r.MxError, r.MxModel, g.mx, g.mx_error, g.mx_model, g.mx_misfit);
    if ((r.Mx > -9990 || survey_type == db::SurveyType::Tem) && r.SD > g.largest_sd)
      g.largest_sd = r.SD;
  }
  ++g.contributing;
  if (r.SelfPotential > -9990) g.sp.add(std::fabs(r.SelfPotential));
  if (r.TransmitterCurrent > -9990) g.current.add(std::fabs(r.TransmitterCurrent));
  if (r.ContactResistance > -9990) g.contact.add(std::fabs(r.ContactResistance));
  if (r.DecayEdited != 0) ++g.edited;
}

}  // namespace

void update_level_averages() {
  LevelDisplay& level = processing_state().level_display;
  const view::ViewState& d = view::view_state();
  level.level_point_count = 0;
  const int32_t n = level.level_reading_count;
  if (n == 0) return;
  const bool vector_mode =
      d.display_survey_type == db::SurveyType::Rip && d.selected_reading_sense == 0;
  const double depth =
      d.current_level > 0 && d.current_level < static_cast<int32_t>(d.display_levels.size())
          ? d.display_levels[static_cast<size_t>(d.current_level)]
          : 0;
  try {
    const auto& readings = level.level_readings;
    Key key = key_of(readings[1]);
    Group g;
    for (int32_t i = 1; i <= n; ++i) {
      const db::ReadingValues& r = readings[static_cast<size_t>(i)];
      accumulate(r, vector_mode, d.display_survey_type, depth, g);
      const bool last = i == n;
      if (!last && same_group(key, readings[static_cast<size_t>(i) + 1], vector_mode)) continue;
      if (g.contributing > 0) write_point(level, g, key, r);
      if (!last) key = key_of(readings[static_cast<size_t>(i) + 1]);
      g = Group{};
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while calculating the averages: ", e);
  }
}

}  // namespace orvex::processing
