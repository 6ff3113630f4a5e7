// The selection of readings for the 3-D inversion writers: one query from the window's
// choices, each row filtered and placed, repeats merged when averaging is asked for,
// means and default errors settled, the assigned errors stored where a row has none,
// and the extents of what was selected.
#pragma once

#include "export/selection/output_reading_record.h"
#include "export/selection/selection_condition.h"
#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"

#include <cstdint>

namespace orvex::output {

// The window's choices that output_options() and the error definitions do not hold.
struct SelectionChoices {
  SelectionConditionInputs condition;
  const processing::NodeTree* tree = nullptr;  // the window's survey tree; none: every node
  bool resistivity_only = false;               // the Output Data list on "Resistivity Only"
  int16_t ignore_fixed_electrodes = 0;
  int16_t use_output_transform = 0;
  geometry::PointTransform output_transform{};
  // The clip limits, read when clip_to_limits is on.
  double clip_min_x = 0, clip_max_x = 0, clip_min_y = 0, clip_max_y = 0;
  // The Mx interval (ms) of the current time-window set.
  float mx_start = 0, mx_end = 0;
};

struct SelectionResult {
  int32_t numOutputData = 0;
  int32_t numres = 0, numip = 0, numResTot = 0, numIPTot = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  float zmin = 0, zmax = 0, depthMin = 0, depthMax = 0;
};

// Fills output_readings and output_reading_count of the output selection state; a
// message is shown and numOutputData is 0 when nothing may be written.
void select_output_dataset(const SelectionChoices& choices, SelectionResult& result);

// Means, use flags and errors of records 1 to count (after the rows were read).
void finalise_output_records(int32_t count, bool resistivity_only);

// Stores the errors the finalisation assigned into the rows behind those records, only
// where a row holds no error of its own and never a voltage-derived error as a
// resistivity error; in one transaction with one audit row. Returns the rows edited.
int32_t write_back_assigned_errors();

}  // namespace orvex::output
