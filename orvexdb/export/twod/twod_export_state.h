// The program-wide values of the 2-D exports: the Mx interval the pair being written was
// processed with. The press's choices come in its request and stay with the run
// (TwoDRunContext), with what the collection leaves for the line pair in hand.
#pragma once

#include "export/selection/select_output_dataset.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace orvex::output {

// The three 2-D writers that share the line loop.
enum class TwoDWriterKind { Davo2z, Res2d, Ondrel };

struct TwoDLineState {
  // Entry i (1 to the record count) is the number of the record that comes i-th in
  // electrode order; entry 0 is unused.
  std::vector<int32_t> output_order{0};
  int32_t accepted_count = 0;    // readings taken, merged ones included
  int32_t tx_dipole_count = 0;   // taken readings whose C1 and C2 differ
  int32_t res_record_count = 0;  // records with a voltage and a resistivity
  int32_t ip_record_count = 0;   // records with a voltage and an IP value
  // Rows the collection passed over for their values or electrodes, by reason, for the
  // end message.
  int32_t rows_not_in_use = 0;       // the reading, or both its values, set off
  int32_t rows_without_current = 0;  // a current of 0 or less
  int32_t rows_without_value = 0;    // neither a resistivity nor a voltage
  int32_t rows_without_term = 0;     // no geometric term
  // By record number: a record some of whose IP readings were passed over for an Mx of
  // 0 or less under "Only output positive Mx".
  std::vector<bool> ip_not_positive;
  // By record number: a record some of whose readings have their resistivity set off.
  std::vector<bool> resistivity_off;
  // The pair's smallest dipole length; the UBC mesh reads it as a single.
  double min_dipole = 0;
  // The pair's electrodes stand in drillholes (the crosshole check loaded the list).
  bool downhole_electrodes_in_use = false;
  // Crosshole: the holes (1 to the list's count, -1 none) found last, the second
  // transmitter hole's name and the rounded separation of the current Tx and Rx holes.
  int32_t tx_hole = -1, rx_hole = -1, tx2_hole = -1, rx2_hole = -1;
  std::string tx2_hole_name;
  // The names each electrode's hole was last found under (collar placement).
  std::string tx_hole_name_found, tx2_hole_name_found, rx_hole_name_found, rx2_hole_name_found;
  double HoleSeparation = 0;
};

// The line's electrodes and mesh, rebuilt for every pair written: the distinct
// stations and elevations (ascending, within 0.01 one node, with how often each
// occurs; entries 0 to count - 1) and the mesh's cell boundaries (entries 1 to count,
// entry 0 unused): x left to right, z from 0 at the top downwards.
struct TwoDLineGeometry {
  int32_t station_node_count = 0;
  std::vector<double> station_nodes;
  std::vector<int32_t> station_node_uses;
  int32_t elevation_node_count = 0;
  std::vector<double> elevation_nodes;
  std::vector<int32_t> elevation_node_uses;
  int32_t mesh_x_count = 0;
  std::vector<float> mesh_x{0.0f};
  int32_t mesh_z_count = 0;
  std::vector<float> mesh_z{0.0f};
};

// Node lists and mesh axes hold at most this many entries.
inline constexpr int32_t max_line_nodes = 64384;

struct TwoDExportState {
  // The interval most IP readings of the pair being written were processed with, where
  // the export writes the readings' own (the collection sets it); none: the press's.
  std::optional<std::pair<float, float>> pair_mx_interval;

  // The Mx interval the pair's files name, of the press's choices where the pair has none.
  std::pair<float, float> named_mx_interval(const SelectionChoices& choices) const {
    return pair_mx_interval.value_or(std::make_pair(choices.mx_start, choices.mx_end));
  }
};

TwoDExportState& twod_export_state();
void reset_twod_export_state();

}  // namespace orvex::output
