// Small helpers that the reading selection and the writers share: the output elevation
// list, the sorted list of distinct electrode positions, the widening of extents, the
// exchange of transmitter and receiver electrodes, the array types with a remote
// electrode and the older checked-node list.
#pragma once

#include "export/selection/output_reading_record.h"
#include "export/selection/output_selection_state.h"
#include "processing/nodes/node_tree.h"

#include "db/readings/survey_types.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvex::output {

// Elevations at or below this are unset.
inline constexpr double unset_value_limit = -1.0e30;

// Adds (x, y, z) in order of x (after the points of equal x) unless a listed point lies
// within 1 (|dx| + |dy|) or z is unset and iAct is 0. The list grows by 128 rows.
void add_output_elevation(int32_t iAct, double x, double y, double z, OutputElevationList& list);

// Rebuilds the sorted electrode list of the output state from the four electrodes of
// every output record; imode 0 by station, 2 by output X and Y, any other by station and
// line number (x is the line number on a line whose label ends in "E" or "W").
void build_sorted_electrode_list(OutputSelectionState& selection, int32_t imode);
// The same over records a writer holds itself; the list's record numbers count from 1
// in their order.
void build_sorted_electrode_list(OutputSelectionState& selection, int32_t imode,
                                 std::span<const OutputReadingRecord> records);

// Whether the array type's transmitter (pole-pole, pole-dipole) or its receiver
// (pole-pole, dipole-pole) is a pole: its C2, or its P2, is the remote electrode.
constexpr bool pole_transmitter_array(int32_t survey_type) {
  return survey_type == db::SurveyType::PolePole || survey_type == db::SurveyType::PoleDipole;
}
constexpr bool pole_receiver_array(int32_t survey_type) {
  return survey_type == db::SurveyType::PolePole || survey_type == db::SurveyType::DipolePole;
}

// Widens (lo, hi) to take value unless it is unset.
template <typename Number>
void calc_minmax(double value, Number& lo, Number& hi) {
  if (value <= unset_value_limit) return;
  if (value < lo) lo = static_cast<Number>(value);
  if (value > hi) hi = static_cast<Number>(value);
}

// Exchanges C1 with P1 and C2 with P2 (station, X, Y, Z and depth), so a dipole reading
// keeps its four distinct electrodes with the roles of the dipoles exchanged.
void swap_electrodes(WorkingElectrodes& electrodes);

// The checked nodes of the tree as " 12, 15" (each ID after a blank, comma between);
// empty when no node is left out, as when every node is checked.
void setup_selected_nodes_old(const processing::NodeTree& tree, std::string& chnode);

// Members kept for callers of the window's older interface: every electrode passes the
// check and none needs fixing, whatever it holds.
inline int32_t check_electrode(double, double, double, int32_t, int32_t, int32_t) { return 1; }
inline int32_t fix_electrode(double, double, double, int32_t, int32_t, int32_t) { return 0; }

}  // namespace orvex::output
