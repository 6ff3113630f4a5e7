#include "display/readings/cell_averages.h"

#include "base/installed_slot.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::display {

namespace {

constexpr float kNone = -9999.0f;
constexpr float kNoCsem = -99999.0f;
// Slots 31 and 32 of a cell without a used apparent resistivity.
constexpr float kNoResistivity = -99999.0f;

// A sum in double precision and its count.
struct Mean {
  double sum = 0;
  int32_t count = 0;
  void add(double v) {
    sum += v;
    ++count;
  }
  float value(float when_none) const {
    return count > 0 ? static_cast<float>(sum / count) : when_none;
  }
};

struct CellSums {
  Mean res, res_model, res_error, res_z, mx, mx_model, mx_error, mx_z, sd, vp, sp, txi, contact;
  Mean sense_cp, sense_pc, sense_overlap;
  int32_t readings = 0, use_flagged = 0, res_flagged = 0, ip_flagged = 0, edited = 0;
  int32_t smallest_file = -1;
  // The smallest and largest used apparent resistivity (valid while res.count > 0).
  double res_min = 0, res_max = 0;
};

// Error percentage, model and Z score of one observed value.
void add_observed(double value, double error, double model, Mean& mean, Mean& error_pct,
                  Mean& model_mean, Mean& z) {
  mean.add(value);
  if (error > 0) error_pct.add(100 * std::abs(error / std::max(std::abs(value), 1.0)));
  if (model > -9990) model_mean.add(model);
  if (error > 0 && model > -9990) z.add((value - model) / error);
}

void add_csem(const db::ReadingValues& r, view::ViewState& s, int32_t p, int32_t l) {
  const db::DecayMatrix& m = r.ReadingData;
  if (m.windows() >= 1 && m.at(4, 1) > 0) {
    const float magnitude = m.at(4, 1), phase = m.at(3, 1);
    ++s.csem_cell_count[static_cast<size_t>(l) * static_cast<size_t>(s.plot_point_count + 1) +
                        static_cast<size_t>(p)];
    s.csem_cell_values(l, p, 1) += magnitude;
    s.csem_cell_values(l, p, 2) += phase;
    s.csem_cell_values(l, p, 3) += magnitude * std::cos(phase / 1000);
    s.csem_cell_values(l, p, 4) += magnitude * std::sin(phase / 1000);
  }
  const int32_t windows = std::min({s.current_window_count, s.max_window_count, m.windows()});
  for (int32_t w = 1; w <= windows; ++w)
    if (m.at(6, w) > 0) {
      ++s.window_cell_counts(l, p, w);
      s.window_cell_values(l, p, w) += m.at(6, w);
    }
}

void raise_maximum(view::ViewState& s, int32_t slot, int32_t count) {
  int32_t& maximum = s.cell_count_maxima[static_cast<size_t>(view::count_maximum_position(slot))];
  maximum = std::max(maximum, count);
}

float count_slot(view::ViewState& s, int32_t slot, int32_t count) {
  raise_maximum(s, slot, count);
  return count >= 1 ? static_cast<float>(count) : kNone;
}

float file_slot(int32_t smallest_file) {
  const ListControl& files = display_controls().Combo_file_list;
  if (files.count() < 2) return 1;
  const int32_t id = std::max(0, smallest_file);
  for (int32_t i = 1; i < files.count(); ++i)
    if (files.entry(i).data == id) return static_cast<float>(i);
  return id > files.count() - 1 ? 0.0f : static_cast<float>(id);
}

// Merges the TEM readings at plot point p again and takes the merged reading's SD as
// slot 0. The merge reads the stored rows, so the working copy's flag edits are written
// back first; both happen in one transaction, and a failure leaves the stored rows and
// the working copy's edited mark as they were.
void merge_tem_point(view::ViewState& s, int32_t p, int32_t l) {
  auto& merge =
      kestrine::base::installed(node_display_state().services.average_em_data, "The TEM averaging");
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  kestrine::dao::Database& database = db::survey_database().database;
  const bool was_edited = copy.is_edited;
  try {
    kestrine::dao::Transaction transaction(database);
    if (!db::store_current_reading_dataset())
      throw std::runtime_error("the edited readings could not be stored");
    merge(1, copy.node_id, s.selected_rx_lines[0], s.selected_tx_lines[0], p, p);
    transaction.commit();
  } catch (...) {
    copy.is_edited = was_edited;
    throw;
  }
  const auto index = static_cast<size_t>(p);
  const auto& values = s.em_plot_point_values;
  s.cell_values(l, p, 0) = index < values.size() && !values[index].empty()
                               ? static_cast<float>(values[index][0])
                               : -1e32f;
}

}  // namespace

void update_averages(const int32_t& p, const int32_t& l) {
  view::ViewState& s = view::view_state();
  if (p < 1 || l < 1 || p > s.plot_point_count || l > s.level_count) return;
  const int32_t first = s.cell_reading_range(l, p, 1), last = s.cell_reading_range(l, p, 2);
  if (first < 0) return;
  // A cell's entries of each table stand together.
  // The CSEM and window tables are empty but for a CSEM display.
  if (s.max_window_count >= 0 && !s.window_cell_values.values.empty()) {
    const auto windows = static_cast<size_t>(s.max_window_count) + 1;
    std::fill_n(&s.window_cell_counts(l, p, 0), windows, 0);
    std::fill_n(&s.window_cell_values(l, p, 0), windows, 0.0f);
  }
  if (!s.csem_cell_values.values.empty()) {
    s.csem_cell_count[static_cast<size_t>(l) * static_cast<size_t>(s.plot_point_count + 1) +
                      static_cast<size_t>(p)] = 0;
    std::fill_n(&s.csem_cell_values(l, p, 0), 5, 0.0f);
  }

  const bool tem = s.display_survey_type == db::SurveyType::Tem,
             csem = s.display_survey_type == db::SurveyType::Csem;
  const bool apply_mask = display_controls().Check_apply_mask;
  CellSums c;
  for (int32_t i = first; i <= last && i <= s.display_reading_count; ++i) {
    const db::ReadingValues& r = s.display_readings[static_cast<size_t>(i)];
    ++c.readings;
    c.use_flagged += r.UseReading == 0;
    c.res_flagged += r.UseRes == 0;
    c.ip_flagged += r.UseIP == 0;
    const bool masked = apply_mask && r.DataMask == 1;
    if (masked || r.UseReading == 0) continue;
    if (r.ApparentResistivity > -9990 && r.UseRes != 0) {
      add_observed(r.ApparentResistivity, r.ApparentResistivityError, r.ApparentResistivityModel,
                   c.res, c.res_error, c.res_model, c.res_z);
      (r.ReadingSense > 0   ? c.sense_cp
       : r.ReadingSense < 0 ? c.sense_pc
                            : c.sense_overlap)
          .add(r.ApparentResistivity);
      const double rho = r.ApparentResistivity;
      c.res_min = c.res.count == 1 ? rho : std::min(c.res_min, rho);
      c.res_max = c.res.count == 1 ? rho : std::max(c.res_max, rho);
    }
    if (r.PrimaryVoltage > -9990 && r.UseRes != 0) c.vp.add(r.PrimaryVoltage);
    if (csem) add_csem(r, s, p, l);
    if (r.UseIP != 0) {
      if (r.Mx > -9990)
        add_observed(r.Mx, r.MxError, r.MxModel, c.mx, c.mx_error, c.mx_model, c.mx_z);
      if ((r.Mx > -9990 || tem) && r.SD > 0) c.sd.add(r.SD);
    }
    if (r.SelfPotential > -9990) c.sp.add(std::abs(r.SelfPotential));
    if (r.TransmitterCurrent > -9990) c.txi.add(std::abs(r.TransmitterCurrent));
    if (r.ContactResistance > -9990) c.contact.add(std::abs(r.ContactResistance));
    c.edited += r.DecayEdited != 0;
    if (c.smallest_file < 0 || r.SurveyFileID < c.smallest_file) c.smallest_file = r.SurveyFileID;
  }

  if (csem) {
    const int32_t n =
        s.csem_cell_count[static_cast<size_t>(l) * static_cast<size_t>(s.plot_point_count + 1) +
                          static_cast<size_t>(p)];
    for (int32_t k = 1; k <= 4; ++k)
      s.csem_cell_values(l, p, k) =
          n >= 1 ? s.csem_cell_values(l, p, k) / static_cast<float>(n) : kNoCsem;
    for (int32_t w = 1; w <= std::min(s.current_window_count, s.max_window_count); ++w) {
      const int32_t count = s.window_cell_counts(l, p, w);
      s.window_cell_values(l, p, w) =
          count >= 1 ? s.window_cell_values(l, p, w) / static_cast<float>(count) : kNoCsem;
    }
  }
  float* const cell = &s.cell_values(l, p, 0);
  auto slot = [cell](int32_t k) -> float& { return cell[k]; };
  slot(0) = c.sd.value(0);
  slot(1) = c.res.value(kNone);
  slot(2) = c.res_model.value(kNone);
  slot(3) = c.res_error.value(kNone);
  slot(4) = c.res_z.value(kNone);
  slot(5) = c.mx.value(kNone);
  slot(6) = c.mx_model.value(kNone);
  slot(7) = c.mx_error.value(kNone);
  slot(8) = c.mx_z.value(kNone);
  slot(9) = c.vp.value(kNone);
  slot(10) = c.sp.value(kNone);
  slot(11) = c.txi.value(kNone);
  slot(12) = c.contact.value(kNone);
  const int32_t pairs = std::min(c.sense_cp.count, c.sense_pc.count);
  raise_maximum(s, 13, pairs);
  slot(13) = pairs > 0 ? static_cast<float>(pairs) : kNone;
  slot(14) = count_slot(s, 14, c.sense_cp.count);
  slot(16) = count_slot(s, 16, c.sense_pc.count);
  if (c.sense_cp.count >= 1 && c.sense_pc.count >= 1) {
    const double a = c.sense_cp.sum / c.sense_cp.count, b = c.sense_pc.sum / c.sense_pc.count;
    // Means that cancel have no percentage difference.
    slot(18) = a + b != 0 ? static_cast<float>(100 * std::abs(a - b) / (a + b)) : kNone;
  } else {
    slot(18) = kNone;
  }
  slot(19) = count_slot(s, 19, c.edited);
  slot(20) = file_slot(c.smallest_file);
  slot(21) = count_slot(s, 21, c.readings);
  slot(22) = count_slot(s, 22, c.use_flagged);
  slot(23) = count_slot(s, 23, c.res_flagged);
  slot(24) = count_slot(s, 24, c.ip_flagged);
  slot(31) = c.res.count > 0 ? static_cast<float>(c.res_min) : kNoResistivity;
  slot(32) = c.res.count > 0 ? static_cast<float>(c.res_max) : kNoResistivity;
  if (tem) merge_tem_point(s, p, l);
}

}  // namespace orvex::display
