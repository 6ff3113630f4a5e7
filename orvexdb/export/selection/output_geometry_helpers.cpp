#include "export/selection/output_geometry_helpers.h"

#include "processing/nodes/checked_nodes.h"

#include <algorithm>
#include <utility>

#include <cmath>
#include <string_view>

namespace orvex::output {

namespace {

constexpr int32_t kElevationGrowth = 128;
constexpr int32_t kElectrodeGrowth = 32;
constexpr double kElevationRepeatDistance = 1.0;

bool east_west_line(std::string_view label) {
  return !label.empty() && (label.back() == 'E' || label.back() == 'W');
}

struct OfferedElectrode {
  double station, x, y, z, map_x, map_y;
  const std::string* line;
  double line_number;
};

}  // namespace

void add_output_elevation(int32_t iAct, double x, double y, double z, OutputElevationList& list) {
  if (z < unset_value_limit && iAct == 0) return;
  for (int32_t i = 0; i < list.count; ++i) {
    const auto& row = list.rows[static_cast<std::size_t>(i)];
    if (std::abs(row[0] - x) + std::abs(row[1] - y) < kElevationRepeatDistance) return;
  }
  if (list.count == list.capacity())
    list.rows.resize(static_cast<std::size_t>(list.capacity() + kElevationGrowth));
  int32_t p = list.count;
  while (p > 0 && list.rows[static_cast<std::size_t>(p - 1)][0] > x) {
    list.rows[static_cast<std::size_t>(p)] = list.rows[static_cast<std::size_t>(p - 1)];
    --p;
  }
  list.rows[static_cast<std::size_t>(p)] = {x, y, z};
  ++list.count;
}

void build_sorted_electrode_list(int32_t imode) {
  OutputSelectionState& state = output_selection_state();
  const auto count = std::min(static_cast<std::size_t>(std::max(state.output_reading_count, 0)),
                              state.output_readings.size());
  build_sorted_electrode_list(imode, std::span(state.output_readings).first(count));
}

void build_sorted_electrode_list(int32_t imode, std::span<const OutputReadingRecord> records) {
  OutputSelectionState& state = output_selection_state();
  state.sorted_electrode_capacity = static_cast<int32_t>(records.size()) + kElectrodeGrowth;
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
    if (state.sorted_electrodes.count >= state.sorted_electrode_capacity)
      state.sorted_electrode_capacity += kElectrodeGrowth;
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
