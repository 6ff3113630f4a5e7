#include "display/readings/display_grid.h"

#include "db/readings/survey_types.h"
#include "display/readings/cell_averages.h"
#include "display/display_state.h"
#include "display/updating_scope.h"
#include "db/readings/current_reading_dataset.h"
#include "geometry/pseudosection/sorted_electrodes.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

namespace orvex::display {

namespace {

constexpr float kNone = -9999.0f;
constexpr float kEmptyMin = 1e32f;
constexpr float kEmptyMax = -1e32f;

void empty_ranges(view::ValueRange* ranges, size_t count) {
  for (size_t k = 0; k < count; ++k) ranges[k] = {kEmptyMin, kEmptyMax};
}

void widen(view::ValueRange& range, float value) {
  range.min = std::min(range.min, value);
  range.max = std::max(range.max, value);
}

// The keys of the four orders as whole hundredths (plot points, diagonals) and tenths
// (levels). Whole numbers differ by 1 or more, so the sorted list's 0.01 tolerance
// compares them exactly (two cells 0.01 apart stay two entries) and each order is built
// by one sort.
struct CellKeys {
  double point = 0, level = 0, difference = 0, sum = 0;
};

CellKeys keys_of(const db::ReadingValues& first) {
  const double point = util::round_half_even(first.PlotPoint * 100);
  const double level = util::round_half_even(first.PseudoDepth * 10);
  return {point, level, point - level * 10, point + level * 10};
}

struct OrderBuild {
  view::CellOrder* order;
  double scale1, scale2;
};

// The four orders under construction, the cells collected as they close. A cell is kept
// as its first reading, whose keys each order takes in turn, so that a large display holds
// the keys of one order at a time.
class OrderBuilder {
 public:
  explicit OrderBuilder(view::ViewState& s)
      : readings_(s.display_readings),
        builds_{{{&s.point_order, 100, 10},
                 {&s.level_order, 10, 100},
                 {&s.difference_order, 100, 10},
                 {&s.sum_order, 100, 10}}} {
    // A cell has one reading or more.
    cells_.reserve(static_cast<size_t>(std::max(0, s.display_reading_count)));
  }

  void insert(int32_t first_reading) { cells_.push_back(first_reading); }

  // Sorts the cells into the orders and sets each cell's position.
  void finish(bool level_keys_only) {
    std::vector<SortKey> keys;
    for (size_t i = 0; i < builds_.size(); ++i) {
      OrderBuild& b = builds_[i];
      keys.clear();
      keys.reserve(cells_.size());
      for (uint32_t c = 0; c < cells_.size(); ++c) {
        const CellKeys k = keys_of(readings_[static_cast<size_t>(cells_[c])]);
        const std::pair<double, double> pair = i == 0            ? std::pair{k.point, k.level}
                                               : i == 1          ? std::pair{k.level, k.point}
                                               : level_keys_only ? std::pair{k.level, k.point}
                                               : i == 2          ? std::pair{k.difference, k.level}
                                                                 : std::pair{k.sum, k.level};
        keys.push_back({pair.first, pair.second, c});
      }
      // The diagonal orders of gradient and TEM displays hold the level order's keys.
      const bool swapped = level_keys_only && i >= 2;
      const double scale1 = swapped ? 10 : b.scale1, scale2 = swapped ? 100 : b.scale2;
      fill_order(keys, scale1, scale2, *b.order);
    }
  }

 private:
  // A cell's two keys in one order, beside the cell's place among those collected.
  struct SortKey {
    double x, y;
    uint32_t cell;
  };

  // The order the sorted list of the keys gives (one entry for each distinct pair of keys,
  // that of the first cell collected), made from the keys themselves: whole keys, which
  // the list compares exactly, are sorted in place, so that a large display holds no copy
  // of its cells beside the order.
  void fill_order(std::vector<SortKey>& keys, double scale1, double scale2,
                  view::CellOrder& order) const {
    const auto whole = [](double v) { return std::isfinite(v) && std::trunc(v) == v; };
    if (!std::all_of(keys.begin(), keys.end(),
                     [&](const SortKey& k) { return whole(k.x) && whole(k.y); })) {
      std::vector<geometry::SortedElectrodeEntry> entries;
      entries.reserve(keys.size());
      for (const SortKey& k : keys) entries.push_back({cells_[k.cell], {k.x, k.y, 0, 0, 0}});
      const geometry::SortedElectrodeList list = geometry::sorted_electrode_list(entries);
      set_entries(order, list.count, scale1, scale2, [&](int32_t e) {
        const auto& row = list.rows[static_cast<size_t>(e)];
        return std::tuple{row[0], row[1], list.ids[static_cast<size_t>(e)]};
      });
      return;
    }
    const auto before = [](const SortKey& a, const SortKey& b) {
      return std::tie(a.x, a.y, a.cell) < std::tie(b.x, b.y, b.cell);
    };
    if (!std::is_sorted(keys.begin(), keys.end(), before))
      std::sort(keys.begin(), keys.end(), before);
    // The first of equal keys leads its run and stands for it.
    const auto last = std::unique(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
      return a.x == b.x && a.y == b.y;
    });
    const auto count = static_cast<int32_t>(last - keys.begin());
    set_entries(order, count, scale1, scale2, [&](int32_t e) {
      const SortKey& k = keys[static_cast<size_t>(e - 1)];
      return std::tuple{k.x, k.y, cells_[k.cell]};
    });
  }

  // Entries 1..count of the order from `entry(e)`: its two keys and its first reading.
  template <typename Entry>
  static void set_entries(view::CellOrder& order, int32_t count, double scale1, double scale2,
                          Entry entry) {
    const size_t needed = static_cast<size_t>(count) + 1;
    if (order.keys.size() < needed) order.keys.resize(needed);
    if (order.first_readings.size() < needed) order.first_readings.resize(needed);
    order.count = count;
    for (int32_t e = 1; e <= count; ++e) {
      const auto [x, y, first_reading] = entry(e);
      order.keys[static_cast<size_t>(e)] = {x / scale1, y / scale2};
      order.first_readings[static_cast<size_t>(e)] = first_reading;
    }
    for (int32_t e = 1; e <= order.count; ++e) {
      const auto reading = static_cast<size_t>(order.first_readings[static_cast<size_t>(e)]);
      if (order.positions.size() <= reading) order.positions.resize(reading + 1, 0);
      order.positions[reading] = e;
    }
  }

  const std::vector<db::ReadingValues>& readings_;
  std::array<OrderBuild, 4> builds_;
  std::vector<int32_t> cells_;
};

// The survey type of the display recordset's current row, read once per build.
int32_t recordset_survey_type(std::optional<int32_t>& cached) {
  if (!cached)
    cached = db::current_reading_dataset().recordset.Fields("SurveyType").value().as_long();
  return *cached;
}

void reset_cells(view::ViewState& s) {
  // A cell's entries of each table stand together.
  for (int32_t l = 1; l <= s.level_count; ++l)
    for (int32_t p = 1; p <= s.plot_point_count; ++p) {
      std::fill_n(&s.cell_reading_range(l, p, 1), 2, -1);
      std::fill_n(&s.cell_values(l, p, 0), 13, kNone);
      // The CSEM and window tables are empty but for a CSEM display.
      if (s.max_window_count >= 1 && !s.window_cell_values.values.empty())
        std::fill_n(&s.window_cell_values(l, p, 1), s.max_window_count, kNone);
      if (!s.csem_cell_values.values.empty()) std::fill_n(&s.csem_cell_values(l, p, 1), 4, kNone);
    }
  empty_ranges(s.value_ranges.data(), s.value_ranges.size());
}

float em_point_sd(const view::ViewState& s, int32_t p) {
  const auto index = static_cast<size_t>(p);
  if (index >= s.em_plot_point_values.size() || s.em_plot_point_values[index].empty())
    return -1e32f;
  return static_cast<float>(s.em_plot_point_values[index][0]);
}

void build_cells(view::ViewState& s) {
  OrderBuilder orders(s);
  std::optional<int32_t> survey_type;
  int32_t open_first = 0, open_point = 0, open_level = 0;
  for (int32_t j = 1; j <= s.display_reading_count + 1; ++j) {
    const bool sentinel = j > s.display_reading_count;
    if (!sentinel) {
      const auto& cell = s.reading_cell[static_cast<size_t>(j)];
      const bool on_axes = cell[1] > 0 && cell[2] > 0;
      if (!on_axes || (open_first > 0 && cell[1] == open_point && cell[2] == open_level)) continue;
    }
    if (open_first > 0) {
      const int32_t type = recordset_survey_type(survey_type);
      orders.insert(open_first);
      s.cell_reading_range(open_level, open_point, 1) = open_first;
      s.cell_reading_range(open_level, open_point, 2) = j - 1;
      if (s.current_plot_point < 1) {
        s.current_plot_point = open_point;
        s.current_level = open_level;
      }
      if (type != db::SurveyType::Tem)
        update_averages(open_point, open_level);
      else
        s.cell_values(open_level, open_point, 0) = em_point_sd(s, open_point);
    }
    if (sentinel) break;
    open_first = j;
    open_point = s.reading_cell[static_cast<size_t>(j)][1];
    open_level = s.reading_cell[static_cast<size_t>(j)][2];
  }
  update_data_ranges();
  const int32_t type = survey_type.value_or(0);
  orders.finish(type == db::SurveyType::GradientArray || type == db::SurveyType::Tem);
}

}  // namespace

void update_data_ranges() {
  view::ViewState& s = view::view_state();
  empty_ranges(s.value_ranges.data(), s.value_ranges.size());
  // Walked in the table's layout, level by level. A range keeps the first of equal values
  // it meets, and only zeros are equal and differ (0 and -0): a range that ends at zero
  // takes the zero met first walking plot point by plot point, each from its first level.
  struct FirstZero {
    size_t at = SIZE_MAX;
    float value = 0;
  };
  std::array<FirstZero, 13> zeros{};
  const auto levels = static_cast<size_t>(s.level_count) + 1;
  for (int32_t l = 1; l <= s.level_count; ++l)
    for (int32_t p = 1; p <= s.plot_point_count; ++p) {
      const float* const cell = &s.cell_values(l, p, 0);
      for (size_t k = 0; k <= 12; ++k) {
        const float v = cell[k];
        if (!(v > kNone)) continue;
        widen(s.value_ranges[k], v);
        if (v != 0) continue;
        const size_t at = static_cast<size_t>(p) * levels + static_cast<size_t>(l);
        if (at < zeros[k].at) zeros[k] = {at, v};
      }
    }
  for (size_t k = 0; k <= 12; ++k) {
    view::ValueRange& range = s.value_ranges[k];
    if (range.min == 0) range.min = zeros[k].value;
    if (range.max == 0) range.max = zeros[k].value;
  }
  if (s.loaded_survey_type != db::SurveyType::Csem) return;
  // The window table has room for windows 0..12; a display with more windows gets no
  // range for the later ones, and nothing is written past the table.
  const int32_t last_range = static_cast<int32_t>(s.window_value_ranges.size()) - 1;
  empty_ranges(s.window_value_ranges.data(),
               static_cast<size_t>(std::clamp(s.max_window_count, 0, last_range)) + 1);
  empty_ranges(s.csem_value_ranges.data(), s.csem_value_ranges.size());
  const int32_t windows = std::min({s.current_window_count, s.max_window_count, last_range});
  // Values above zero are equal only where they are the same, so any order gives the
  // same ranges.
  for (int32_t l = 1; l <= s.level_count; ++l)
    for (int32_t p = 1; p <= s.plot_point_count; ++p) {
      for (int32_t w = 1; w <= windows; ++w) {
        const float v = s.window_cell_values(l, p, w);
        if (v > 0) widen(s.window_value_ranges[static_cast<size_t>(w)], v);
      }
      for (int32_t k = 1; k <= 4; ++k) {
        const float v = s.csem_cell_values(l, p, k);
        if (v > 0) widen(s.csem_value_ranges[static_cast<size_t>(k)], v);
      }
    }
}

void generate_display_data() {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (v.level_count == 0 || v.plot_point_count == 0) return;
  kestrine::progress::BusyScope busy;
  try {
    for (view::CellOrder* order :
         {&v.point_order, &v.level_order, &v.difference_order, &v.sum_order})
      order->count = 0;
    reset_cells(v);
    v.current_plot_point = v.current_level = -1;
    s.crossplot_current = s.crossplot_point_current = false;
    {
      UpdatingScope updating;
      build_cells(v);
    }
    processing::processing_state().site_map.site_map_drawn = 0;
    v.decay_graph_valid = false;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occured while generating data: ", error);
  }
}

}  // namespace orvex::display
