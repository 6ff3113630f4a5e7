#include "export/ubc3d/mesh/mesh_axis.h"

#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>
#include <cstddef>

namespace orvex::output {

namespace {

// The first `count` multipliers of a list, each the number its token begins with; a
// token that begins with none, or one the list lacks, is 0. The list itself is left as
// it is: the tokens come off a copy.
std::vector<double> padding_multipliers(std::string list, int32_t count) {
  std::vector<double> multipliers;
  for (int32_t i = 0; i < count; ++i)
    multipliers.push_back(util::leading_number(util::next_token(list)));
  return multipliers;
}

bool keeps_node(const MeshAxisDefinition& axis, int32_t flag) {
  const auto at = static_cast<std::size_t>(flag - 1);
  return flag >= 1 && at < axis.core_node_keep.size() && axis.core_node_keep[at] == 1;
}

// Appends one cell after the last node, moving in the given direction (+1 or -1).
void add_cell(MeshAxisDefinition& axis, double width, double direction) {
  axis.cell_widths.push_back(width);
  axis.node_positions.push_back(axis.node_positions.back() + direction * width);
}

// The core cells from the last node: fine cell i (1 to n) ends a cell when the flag
// first_flag + i - 1 keeps its boundary; fine cells after the last kept boundary merge
// into nothing.
void add_core_cells(MeshAxisDefinition& axis, int32_t first_flag, double direction) {
  const double s = axis.core_cell_size;
  double width = s;
  for (int32_t i = 1; i <= axis.core_node_count; ++i) {
    if (keeps_node(axis, first_flag + i - 1)) {
      add_cell(axis, width, direction);
      width = s;
    } else {
      width += s;
    }
  }
}

void add_end_padding(MeshAxisDefinition& axis, double direction) {
  for (const double m : padding_multipliers(axis.end_padding_list, axis.end_padding_count))
    add_cell(axis, axis.core_cell_size * m, direction);
}

}  // namespace

void build_mesh_axis(MeshAxisDefinition& axis) {
  const std::vector<double> start =
      padding_multipliers(axis.start_padding_list, axis.start_padding_count);
  // The start padding is laid from the core outward: the last multiplier touches the
  // core, the first gives the outermost cell.
  std::vector<double> widths;
  std::vector<double> nodes{axis.core_start};
  for (auto m = start.rbegin(); m != start.rend(); ++m) {
    widths.push_back(axis.core_cell_size * *m);
    nodes.push_back(nodes.back() - widths.back());
  }
  std::reverse(widths.begin(), widths.end());
  std::reverse(nodes.begin(), nodes.end());
  axis.cell_widths = std::move(widths);
  axis.node_positions = std::move(nodes);

  add_core_cells(axis, 1, +1.0);
  add_end_padding(axis, +1.0);
}

void build_depth_mesh_axis(MeshAxisDefinition& axis) {
  axis.cell_widths.clear();
  axis.node_positions.assign(1, axis.core_end);
  add_core_cells(axis, 2, -1.0);
  add_end_padding(axis, -1.0);
}

}  // namespace orvex::output
