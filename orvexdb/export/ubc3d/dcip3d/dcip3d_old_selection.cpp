#include "export/ubc3d/dcip3d/dcip3d_old_selection.h"

#include "export/output_writer.h"
#include "export/selection/plot_point_clip.h"
#include "export/selection/selection_condition.h"

#include <string>
#include <utility>

namespace orvex::output {

SelectionQueries old_dcip3d_queries(const SelectionChoices& choices, const OutputOptions& o) {
  BoundCondition condition = bound_selection_condition(choices.condition, o);
  SelectionQueries q;
  q.condition = std::move(condition.text);
  q.values = std::move(condition.values);
  const std::string nodes = checked_node_ids(choices.tree);
  if (!nodes.empty()) q.size_nodes = " AND Owner IN(" + nodes + ")";
  q.main_nodes = selection_node_part(choices.tree);
  // With a transform the stored plot points are not in the output coordinates of the
  // clip window: only the electrode clip applies then.
  if (o.clip_to_limits && !choices.use_output_transform)
    q.main_clip =
        plot_point_clip_condition(plot_point_columns(o.coordinate_mode), choices.clip_min_x,
                                  choices.clip_max_x, choices.clip_min_y, choices.clip_max_y);
  return q;
}

extern const OutputWriter ubc_ip3d_writer;

bool select_old_dcip3d_readings(OutputSelectionState& selection, const SelectionChoices& choices,
                                const OutputOptions& options, SelectionResult& result) {
  SelectionRules rules;
  rules.clip_every_electrode = true;
  rules.labels_follow_reciprocal_exchange = true;
  rules.secondary_voltages = true;
  rules.file_values = ubc_ip3d_writer.file_values;
  return run_output_selection(selection, choices, options, old_dcip3d_queries(choices, options),
                              rules, result);
}

}  // namespace orvex::output
