// The one engine of the node commands: recomputes the stored readings of a survey-tree
// node (and of its checked children) for one action: geometric factors and apparent
// resistivities, voltage normalisation and polarity, chargeability flips, one decay
// action over every reading, error scaling, clearing inversion results, or dipole
// summing.
#pragma once

#include "commands/node_tree_walk.h"

#include "processing/readings/dipole_summing.h"
#include "util/runtime/mx_window.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::commands {

// The action codes the commands pass.
namespace recalc_action {
inline constexpr int16_t ResistivityLocal = 0;
inline constexpr int16_t ResistivityMap = 1;
inline constexpr int16_t Mx = 2;
inline constexpr int16_t ScaleDecays = 4;
inline constexpr int16_t RevertDecays = 5;
inline constexpr int16_t UnnormaliseVp = 6;
inline constexpr int16_t NormaliseVp = 7;
inline constexpr int16_t VpPositive = 8;
inline constexpr int16_t VpPolarity = 9;
inline constexpr int16_t MxPositive = 10;
inline constexpr int16_t ValidMxPositive = 11;
inline constexpr int16_t ClearInversion = 12;
inline constexpr int16_t ScaleResError = 13;
inline constexpr int16_t ScaleMxError = 14;
inline constexpr int16_t DipoleSumming = 18;
inline constexpr int16_t OverlapCorrection = 20;
inline constexpr int16_t FitBaseLevel = 22;
}  // namespace recalc_action

// A line whose decays end before the end of the Mx window the decay actions used, and
// where its last window ends (ms): its Mx covers only the part of the window it has.
struct LineDecayEnd {
  std::string line;  // the node's tree text
  float last_window_end = 0;
};
struct RecalculationReport {
  std::vector<LineDecayEnd> lines_ending_early;  // in the order walked
  // Readings of the resistivity actions whose electrodes give no geometric factor (two
  // of them at one place): left as they were, with their stored factor and resistivity.
  int32_t readings_without_factor = 0;
};

// Handles every leaf at or under tree node `inode` (checked children only, unless
// `walk` says all) with `action` (a recalc_action code); reading_condition, an SQL condition, when
// not empty, narrows the readings of each leaf. Every leaf handled gets a new Revised time. The
// whole call is one transaction: a database error rolls every change of the call back and passes to
// the caller.
// The decay actions work over the Program Defaults' Mx window as it stands when the call
// starts; a command that checked or names the window hands it in.
RecalculationReport recalculate_node_readings(const SurveyTreeView& tree, int32_t inode,
                                              int16_t action, std::string_view reading_condition,
                                              NodeWalk walk = NodeWalk::CheckedChildren);
RecalculationReport recalculate_node_readings(const SurveyTreeView& tree, int32_t inode,
                                              int16_t action, std::string_view reading_condition,
                                              const util::MxWindow& mx_window,
                                              NodeWalk walk = NodeWalk::CheckedChildren);

// The decay-engine action that a recomputation code runs on each reading.
int16_t decay_action_for(int16_t action);

// The stored geometric factor K of the current row (so that the apparent resistivity is
// |V / I / K|): G / 2π, or 2G / π² for frequency-domain data, from the map positions or
// the local ones. A Null position is a missing electrode, a Null depth the surface.
// Where every electrode has its elevation and none a depth below the surface, G is
// formed in three dimensions, as the import forms it from the same positions.
double stored_geometric_factor(kestrine::dao::Recordset& rs, bool map);
// Whether the row's factor comes from its map positions: always for action 1, and for
// RIP and downhole readings.
bool uses_map_positions(kestrine::dao::Recordset& rs, int16_t action);

// Sets Revised of the node's [Survey Structure] row to the present time; false when
// there is no such row.
bool stamp_node_revised(int32_t node_id);

// The reading rows of dipole summing: read by the row codec of database upkeep, stored
// through the reading store as a new reading of no import file type, never interactive.
processing::SummingRows dipole_summing_rows();

}  // namespace orvex::commands
