#include "export/selection/output_geometry_helpers.h"

#include "processing/nodes/checked_nodes.h"

#include <algorithm>
#include <utility>

#include <cmath>
#include <string_view>

namespace orvex::output {

namespace {

constexpr int32_t kElevationGrowth = 128;
constexpr double kElevationRepeatDistance = 1.0;

bool east_west_line(std::string_view label) {
  return !label.empty() && (label.back() == 'E' || label.back() == 'W');
}

bool row_x_near(const std::array<double, 3>& row, double x) {
  return std::abs(row[0] - x) < kElevationRepeatDistance;
}

struct OfferedElectrode {
  double station, x, y, z, map_x, map_y;
  const std::string* line;
  double line_number;
};

}  // namespace

void add_output_elevation(int32_t iAct, double x, double y, double z, OutputElevationList& list) {
  if (z < unset_value_limit && iAct == 0) return;
  auto& rows = list.rows;
  const auto count = static_cast<std::size_t>(list.count);
  // A listed row or a remembered one's x and y.
  const auto close = [&](const auto& row) {
    return std::abs(row[0] - x) + std::abs(row[1] - y) < kElevationRepeatDistance;
  };
  // A row near the point is all the search looks for: one of the rows found last serves.
  if (std::any_of(list.recent.begin(), list.recent.begin() + list.recent_count, close)) return;
  const auto remember = [&list](const std::array<double, 3>& row) {
    constexpr auto kept = static_cast<int32_t>(std::tuple_size_v<decltype(list.recent)>);
    list.recent[static_cast<std::size_t>(list.recent_next)] = {row[0], row[1]};
    list.recent_next = (list.recent_next + 1) % kept;
    list.recent_count = std::min(list.recent_count + 1, kept);
  };
  // The rows are in order of x: only those within the distance in x can lie within it,
  // and they stand together. A point off the number line leaves the order to the walk
  // through every row.
  const bool ordered = !list.unordered && std::isfinite(x) && std::isfinite(y);
  std::size_t p = count;
  if (ordered) {
    const auto first = std::partition_point(
        rows.begin(), rows.begin() + count,
        [&](const auto& row) { return row[0] - x <= -kElevationRepeatDistance; });
    for (auto it = first; it != rows.begin() + count && row_x_near(*it, x); ++it)
      if (close(*it)) return remember(*it);
    p = static_cast<std::size_t>(
        std::upper_bound(first, rows.begin() + count, x,
                         [](double value, const auto& row) { return value < row[0]; }) -
        rows.begin());
  } else {
    for (std::size_t i = 0; i < count; ++i)
      if (close(rows[i])) return remember(rows[i]);
    while (p > 0 && rows[p - 1][0] > x) --p;
  }
  if (list.count == list.capacity()) rows.resize(rows.size() + kElevationGrowth);
  std::copy_backward(rows.begin() + static_cast<std::ptrdiff_t>(p),
                     rows.begin() + static_cast<std::ptrdiff_t>(count),
                     rows.begin() + static_cast<std::ptrdiff_t>(count) + 1);
  rows[p] = {x, y, z};
  remember(rows[p]);
  ++list.count;
  if (!std::isfinite(x)) list.unordered = true;
}

void build_sorted_electrode_list(OutputSelectionState& state, int32_t imode) {
  const auto count = std::min(static_cast<std::size_t>(std::max(state.output_reading_count, 0)),
                              state.output_readings.size());
  build_sorted_electrode_list(state, imode, std::span(state.output_readings).first(count));
}

void build_sorted_electrode_list(OutputSelectionState& state, int32_t imode,
                                 std::span<const OutputReadingRecord> records) {
  state.sorted_electrodes = geometry::SortedElectrodeList{};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const OutputReadingRecord& r = records[i];
    const auto k = static_cast<int32_t>(i + 1);
    const OfferedElectrode electrodes[] = {
        {r.C1, r.C1X, r.C1Y, r.C1Z, r.MapC1X, r.MapC1Y, &r.TxLine, r.TxLineNumber},
        {r.C2, r.C2X, r.C2Y, r.C2Z, r.MapC2X, r.MapC2Y, &r.Tx2Line, r.Tx2LineNumber},
        {r.P1, r.P1X, r.P1Y, r.P1Z, r.MapP1X, r.MapP1Y, &r.RxLine, r.RxLineNumber},
        {r.P2, r.P2X, r.P2Y, r.P2Z, r.MapP2X, r.MapP2Y, &r.Rx2Line, r.Rx2LineNumber}};
    for (const OfferedElectrode& e : electrodes) {
      if (imode == 0) {
        geometry::insert_sorted_electrode(0, e.station, 0, e.z, e.map_x, e.map_y,
                                          state.sorted_electrodes);
      } else if (imode == 2) {
        geometry::insert_sorted_electrode(k, e.x, e.y, e.z, e.x, e.y, state.sorted_electrodes);
      } else if (east_west_line(*e.line)) {
        geometry::insert_sorted_electrode(k, e.line_number, e.station, e.z, e.x, e.y,
                                          state.sorted_electrodes);
      } else {
        geometry::insert_sorted_electrode(k, e.station, e.line_number, e.z, e.x, e.y,
                                          state.sorted_electrodes);
      }
    }
  }
}

void swap_electrodes(WorkingElectrodes& e) {
  std::swap(e.C1, e.P1);
  std::swap(e.C2, e.P2);
}

void setup_selected_nodes_old(const processing::NodeTree& tree, std::string& chnode) {
  chnode.clear();
  int32_t listed = 0, excluded = 0;
  std::string ids;
  processing::get_checked_node_list(tree, listed, excluded, ids);
  if (excluded == 0) return;
  // The older form: each ID after a blank ("12,15" gives " 12, 15").
  for (char c : ids) {
    if (chnode.empty() || c == ',') chnode += c == ',' ? ", " : " ";
    if (c != ',') chnode += c;
  }
}

}  // namespace orvex::output
