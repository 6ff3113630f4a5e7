// The two query texts of the older Res3dinv writer: a count of the distinct plot points
// that sizes its table, and the readings themselves in line and station order.
#pragma once

#include "export/output_left_out.h"
#include "export/selection/plot_point_clip.h"
#include "export/selection/select_output_dataset.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

// The plot-point columns of the chosen coordinates.
using OldRes3dPlotColumns = PlotPointColumns;
OldRes3dPlotColumns old_res3d_plot_columns(const OutputOptions& o);

// The conditions that both queries share, after their plot-point tests: survey type,
// reading sense, N-level, pseudodepth and receiver dipoles.
std::string old_res3d_conditions(const SelectionChoices& choices, const OutputOptions& o);
// " AND Owner IN(12,15)" when the tree leaves a node out; empty otherwise (every node,
// also when none is checked).
std::string old_res3d_owner_condition(const processing::NodeTree* tree);

std::string old_res3d_count_query(const SelectionChoices& choices, const OutputOptions& o);
// With "Apply Clip Limits" and no active output transform the clip window is part of the
// query; with an active transform only the count and the electrode test apply it.
std::string old_res3d_readings_query(const SelectionChoices& choices, const OutputOptions& o);

// The values both queries bind: the chosen line's labels.
std::vector<kestrine::dao::Value> old_res3d_query_values(const SelectionChoices& choices);

// Counts into the tally the readings of the chosen nodes and line and those the readings
// query's conditions leave out, under the first each fails.
void count_old_res3d_selection(LeftOutTally& tally, const SelectionChoices& choices,
                               const OutputOptions& o);

}  // namespace orvex::output
