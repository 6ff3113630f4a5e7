// The threshold engines of the main window: each finds the readings of a survey-tree node
// (or of the display) that fail its rule and turns the chosen flag off, or in test mode
// only counts them. They write no audit rows and show nothing: the caller reports the
// count. Each engine runs as one transaction: a test run and a failed run leave the
// database as it was.
#pragma once

#include "commands/survey_tree_view.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::thresholds {

// The common arguments: `inode` a tree index; `chflag` one of the four flag names
// (is_threshold_flag); `doTestOnly` counts without changing anything; `numChanged` adds
// the number of readings turned off (or that would be); `ierr` 0 on success, -1 on any
// failure, whose description goes to `error` when given (numChanged then keeps the
// value it came with: nothing was changed).
//
// Only the readings of leaf nodes at or under `inode` are examined, every child visited
// whatever its check box shows.

// Readings that satisfy the caller's SQL condition `chThresh`. A leaf gets a new
// Revised when the running count of the walk is above 0 after it. The condition is
// checked alone first (user_condition.h) and a refused one fails the call.
void assign_node_thresholds(const commands::SurveyTreeView& tree, int32_t inode,
                            std::string_view chflag, std::string_view chThresh, bool doTestOnly,
                            int32_t& numChanged, int32_t& ierr, std::string* error = nullptr);

// Across lines: readings whose receiver electrodes see C1 at an angle below `thresh`
// (radians) from the cross-line direction. On one line: readings whose C1 lies within
// 5 units of the receiver dipole. `iCoord` is not used. Every leaf gets a new Revised.
void apply_angle_thresholds(const commands::SurveyTreeView& tree, int32_t inode, int32_t iCoord,
                            std::string_view chflag, float thresh, bool doTestOnly,
                            int32_t& numChanged, int32_t& ierr, std::string* error = nullptr);

// The current display's cells: `Index` 1 fails a cell whose used apparent resistivities
// spread by more than `thresh` percent of the largest, 2 a cell whose reciprocal
// difference (cell value 18) exceeds `thresh`; every reading of a failing cell that is
// on for the flag is turned off in the display and in its stored row. numChanged starts
// from 0. Node `inode` gets a new Revised when a reading was turned off. Errors pass to
// the caller (after the database changes were rolled back).
void apply_reciprocal_thresholds(int16_t Index, const commands::SurveyTreeView& tree, int32_t inode,
                                 std::string_view chflag, float thresh, bool doTestOnly,
                                 int32_t& numChanged);

// Readings whose geometric coupling is below `thresh` percent of that of the nearest
// electrode pair; `iCoord` 0 local coordinates, else map coordinates. A leaf with a
// reading turned off gets a new Revised.
void apply_coupling_threshold(const commands::SurveyTreeView& tree, int32_t inode, int32_t iCoord,
                              std::string_view chflag, float thresh, bool doTestOnly,
                              int32_t& numChanged, int32_t& ierr, std::string* error = nullptr);

// Readings whose shortest transmitter-receiver electrode distance is below `thresh`
// (`iTest` 1: above it). `iCoord` as for the coupling.
void apply_distance_threshold(const commands::SurveyTreeView& tree, int32_t inode, int32_t iCoord,
                              std::string_view chflag, float thresh, int32_t iTest, bool doTestOnly,
                              int32_t& numChanged, int32_t& ierr, std::string* error = nullptr);

// The geometry of the coupling and distance rules, from the electrodes' plane
// coordinates in the order C1, C2, P1, P2 (x then y). A missing C2 or P1 holds -99999.
struct ElectrodeCoordinates {
  double c1x, c1y, c2x, c2y, p1x, p1y, p2x, p2y;
};
// Coupling in percent, -1 when an electrode distance used is 0.
double electrode_coupling(const ElectrodeCoordinates& e);
// The shortest of the four transmitter-receiver electrode distances.
double shortest_electrode_distance(const ElectrodeCoordinates& e);

}  // namespace orvex::thresholds
