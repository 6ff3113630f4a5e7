// The selection of readings for the 3-D inversion writers: one query from the window's
// choices, each row filtered and placed, repeats merged when averaging is asked for,
// means and default errors settled, the assigned errors stored where a row has none,
// and the extents of what was selected.
#pragma once

#include "export/export_chargeability.h"
#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/output_reading_record.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/selection_condition.h"
#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"

#include "dao/dao.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

// The window's choices that the press's options and the error definitions do not hold.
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
  // Each reading is written over its own Mx interval and each line with the window set its
  // readings use: the window still shows what the readings hold. Otherwise every reading
  // over mx_start to mx_end, and `chosen_windows` says so in the files that name the
  // interval.
  bool readings_own_windows = false;
  std::string chosen_windows;
  // The line pair of the window's Line Number list; none for "All Lines".
  struct ChosenLine {
    std::string tx_line, rx_line;
  };
  std::optional<ChosenLine> chosen_line;

  ExportMxInterval mx_interval() const { return {mx_start, mx_end, readings_own_windows}; }
};

struct SelectionResult {
  int32_t numOutputData = 0;
  int32_t numres = 0, numip = 0, numResTot = 0, numIPTot = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  float zmin = 0, zmax = 0, depthMin = 0, depthMax = 0;
  // The readings that had no error of their own and were given the default one, stored.
  int32_t stored_default_errors = 0;
  // The readings chosen, those the conditions and the rows' own values left out, and those
  // taken into the records: the end messages count them.
  LeftOutTally left_out;
};

// Fills output_readings and output_reading_count of the output selection state, for a
// format whose files hold `files` of each datum (its record's); a message is shown and
// numOutputData is 0 when nothing may be written.
void select_output_dataset(OutputSelectionState& selection, const SelectionChoices& choices,
                           const OutputOptions& options, FileValues files, SelectionResult& result);

// Where the older UBC 3-D writer's rules part from the selection's own.
struct SelectionRules {
  // The electrode clip tests all four electrodes, not only the receivers.
  bool clip_every_electrode = false;
  // The reciprocal exchange of a downhole pole-pole reading exchanges the line labels it
  // holds, so they stay with their electrodes after an earlier Tx/Rx swap; otherwise the
  // labels are read again, receiver columns first.
  bool labels_follow_reciprocal_exchange = false;
  // With "Output Secondary Voltages" the IP value is V x PrimaryVoltage / current / 1000,
  // and a record's mean takes the sign of its geometric term.
  bool secondary_voltages = false;
  // What the format's files hold of a datum (its record's): a file that gives each datum
  // on a line of its resistivity has no line for a reading whose resistivity is off.
  FileValues file_values = FileValues::DcAndIpApart;
};

// The texts of the two queries: the size query is "SELECT DISTINCT <electrode columns>
// FROM [Readings Data Table] " + condition + size_nodes, the main query "SELECT * ..." +
// condition + main_clip + main_nodes + the geometric order. `values` bind the
// condition's placeholders in both.
struct SelectionQueries {
  std::string condition;
  std::vector<kestrine::dao::Value> values;
  std::string size_nodes;
  std::string main_clip;
  std::string main_nodes;
};

// The selection's queries from the window's choices.
SelectionQueries output_selection_queries(const SelectionChoices& choices,
                                          const OutputOptions& options);

// The whole selection under the given queries and rules, with the same messages as
// select_output_dataset; false when nothing may be written. A failure is not reported
// here: it leaves as an exception for the caller's own report.
bool run_output_selection(OutputSelectionState& selection, const SelectionChoices& choices,
                          const OutputOptions& options, const SelectionQueries& queries,
                          const SelectionRules& rules, SelectionResult& result);

// Counts into the tally the readings of the chosen nodes and `line` (" AND TxLine = ? ..."
// or empty) and those the window's conditions and the queries' plot-point clip leave out.
void count_selection_census(LeftOutTally& tally, const SelectionChoices& choices,
                            const OutputOptions& options, const SelectionQueries& queries,
                            const BoundCondition& line);

// " AND TxLine = ? AND RxLine = ?" with the labels of the line the Line Number list
// chose; empty for "All Lines".
BoundCondition chosen_line_condition(const SelectionChoices& choices);

// Means, use flags and errors of records 1 to count (after the rows were read).
void finalise_output_records(OutputSelectionState& selection, int32_t count, bool resistivity_only,
                             const OutputOptions& o);

// Stores the errors the finalisation assigned into the rows behind those records, only
// where a row holds no error of its own and never a voltage-derived error as a
// resistivity error; in one transaction with one audit row. Returns the rows changed.
int32_t write_back_assigned_errors(OutputSelectionState& selection);

}  // namespace orvex::output
