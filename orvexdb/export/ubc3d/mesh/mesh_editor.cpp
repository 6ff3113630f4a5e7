#include "export/ubc3d/mesh/mesh_editor.h"

#include "export/output_window_state.h"
#include "export/ubc3d/mesh/mesh_core_reset.h"
#include "export/ubc3d/mesh/mesh_padding_settings.h"
#include "prompt/prompt.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"
#include "view/control_event_guard.h"

#include <string>

namespace orvex::output {

namespace {

void build_axis(int32_t axis_index, MeshAxisDefinition& axis) {
  if (axis_index == kMeshAxisZ)
    build_depth_mesh_axis(axis);
  else
    build_mesh_axis(axis);
}

int32_t axis_of(int32_t index) {
  return index == kMeshAxisX || index == kMeshAxisY ? index : kMeshAxisZ;
}

NodeCellColour colour_of_flag(int32_t flag) {
  switch (flag) {
    case 1:
      return NodeCellColour::White;
    case 3:
      return NodeCellColour::Blue;
    case 0:
      return NodeCellColour::Red;
    default:
      return NodeCellColour::Yellow;
  }
}

std::string core_text(double value) { return util::format_pattern(value, "0.00"); }

}  // namespace

std::size_t node_flag_index(int32_t axis_index, const MeshAxisDefinition& axis, int32_t row) {
  if (axis_of(axis_index) == kMeshAxisZ)
    return static_cast<std::size_t>(axis.core_node_count - row);
  return static_cast<std::size_t>(row - 1);
}

MeshEditor::MeshEditor() { initialise_mesh_display(); }

std::array<MeshAxisDefinition, 3>& MeshEditor::axes() { return output_window_state().mesh_axes; }

void MeshEditor::initialise_mesh_display() {
  auto& a = axes();
  for (auto& axis : a) {
    axis.core_node_count = 0;
    axis.end_padding_count = 0;
    axis.end_padding_list.clear();
  }
  for (const MeshAxisIndex h : {kMeshAxisX, kMeshAxisY}) {
    a[h].start_padding_count = 0;
    a[h].start_padding_list.clear();
  }
  current_axis = -1;
  view.view_scale = -1;
  // The X axis is shown afterwards: its tab with it.
  current_tab = kMeshAxisX;
  display_frame_visible = true;

  reset_core_xmesh();
  reset_core_ymesh();
  reset_core_zmesh();
  load_padding_settings(a);
  for (int32_t i = 0; i < 3; ++i) build_axis(i, a[static_cast<std::size_t>(i)]);
  show_counts();
  load_node_display(kMeshAxisX);
}

void MeshEditor::reset_core_xmesh() {
  auto& state = output_window_state();
  reset_core_mesh(state.mesh_axes[kMeshAxisX], state.mesh_node_lists[kMeshAxisX],
                  state.mesh_rounding[kMeshAxisX]);
}

void MeshEditor::reset_core_ymesh() {
  auto& state = output_window_state();
  reset_core_mesh(state.mesh_axes[kMeshAxisY], state.mesh_node_lists[kMeshAxisY],
                  state.mesh_rounding[kMeshAxisY]);
}

void MeshEditor::reset_core_zmesh() {
  auto& state = output_window_state();
  reset_core_depth_mesh(state.mesh_axes[kMeshAxisZ], state.mesh_node_lists[kMeshAxisZ],
                        state.mesh_rounding[kMeshAxisZ]);
}

void MeshEditor::show_counts() {
  int64_t product = 1;
  for (std::size_t i = 0; i < 3; ++i) {
    axis_count_texts[i] = std::to_string(axes()[i].cell_count());
    product *= axes()[i].cell_count();
  }
  product_text = std::to_string(product);
}

void MeshEditor::set_change_buttons(bool enabled) {
  apply_enabled = cancel_enabled = reset_all_enabled = enabled;
}

void MeshEditor::hide_edit_boxes() {
  start_padding.edit_visible = end_padding.edit_visible = false;
}

void MeshEditor::display_core_mesh(const MeshAxisDefinition& axis) {
  view::ControlEventGuardScope guard;
  core_start_text = core_text(axis.core_start);
  core_end_text = core_text(axis.core_end);
  core_cell_size_text = core_text(axis.core_cell_size);
  core_count_text = std::to_string(axis.core_node_count);
}

void MeshEditor::core_box_changed(const std::string& text, bool positive) {
  if (view::view_state().control_event_guard) return;
  const auto value = util::entry_number(text);
  if (value && (!positive || *value > 0)) set_change_buttons(true);
}

void MeshEditor::core_start_changed(const std::string& text) {
  core_start_text = text;
  core_box_changed(text, false);
}

void MeshEditor::core_end_changed(const std::string& text) {
  core_end_text = text;
  core_box_changed(text, false);
}

void MeshEditor::core_cell_size_changed(const std::string& text) {
  core_cell_size_text = text;
  core_box_changed(text, true);
}

void MeshEditor::load_mesh_grid(const MeshAxisDefinition& axis) {
  node_rows.clear();
  for (int32_t i = 1; i <= axis.core_node_count; ++i) {
    const std::size_t at = node_flag_index(current_axis, axis, i);
    const int32_t flag = at < axis.core_node_keep.size() ? axis.core_node_keep[at] : 0;
    NodeGridRow row;
    row.index = std::to_string(i);
    row.checked = flag == 1 || flag == 3;
    row.value = util::format_pattern(axis.core_start + (i - 1) * axis.core_cell_size, "0.0");
    row.value_colour = colour_of_flag(flag);
    if (i > 1) row.distance = util::format_pattern(axis.core_cell_size, "0.0");
    node_rows.push_back(std::move(row));
  }
  auto& shown = axes()[static_cast<std::size_t>(axis_of(current_axis))];
  build_axis(current_axis, shown);
  show_counts();
}

void MeshEditor::node_grid_clicked(int32_t row, int32_t column) {
  if (column != 1 || row < 1 || current_axis < 0) return;
  auto& axis = axes()[static_cast<std::size_t>(current_axis)];
  if (row == 1) {
    kestrine::prompt::message_box("You cannot turn off the first node");
    return;
  }
  if (row == axis.core_node_count) {
    kestrine::prompt::message_box("You cannot turn off the last node");
    return;
  }
  if (row > axis.core_node_count) return;
  const std::size_t at = node_flag_index(current_axis, axis, row);
  if (at >= axis.core_node_keep.size()) axis.core_node_keep.resize(at + 1, 0);
  int32_t& flag = axis.core_node_keep[at];
  flag = flag == 1 ? 0 : 1;
  build_axis(current_axis, axis);
  show_counts();
  node_rows[static_cast<std::size_t>(row - 1)].checked = flag == 1;
  display_mesh();
}

void MeshEditor::unload_core_mesh_defintions(double& xs, double& xe, double& dx, int32_t& nx,
                                             int32_t& ierr) const {
  const auto start = util::entry_number(core_start_text);
  const auto end = util::entry_number(core_end_text);
  const auto size = util::entry_number(core_cell_size_text);
  if (!start || !end || !size || !(*size > 0)) {
    ierr = -1;
    return;
  }
  xs = *start;
  xe = *end;
  if (xs > xe) std::swap(xs, xe);
  dx = *size;
  nx = static_cast<int32_t>(util::round_half_even((xe - xs) / dx));
}

void MeshEditor::unload_axis_definitions(MeshAxisDefinition& axis, int32_t& ierr) {
  if (current_axis < 0) return;
  if (current_axis != kMeshAxisZ) {
    unload_mesh_defintions(axis.start_padding_count, axis.start_padding_list, start_padding, ierr);
    if (ierr != 0) return;
  }
  unload_mesh_defintions(axis.end_padding_count, axis.end_padding_list, end_padding, ierr);
  if (ierr != 0) return;
  unload_core_mesh_defintions(axis.core_start, axis.core_end, axis.core_cell_size,
                              axis.core_node_count, ierr);
}

void MeshEditor::apply_changes() {
  if (current_tab < 0 || current_tab >= kOptionsTab) return;
  int32_t ierr = 0;
  unload_axis_definitions(edit_axis, ierr);
  if (ierr != 0) return;
  display_core_mesh(edit_axis);
  auto& axis = axes()[static_cast<std::size_t>(current_tab)];
  axis = edit_axis;
  // Applying brings every removed node of the axis back.
  keep_all_core_nodes(axis);
  load_node_display(current_tab);
}

void MeshEditor::cancel_changes() {
  if (current_tab < 0 || current_tab >= kOptionsTab) return;
  hide_edit_boxes();
  const auto& axis = axes()[static_cast<std::size_t>(current_tab)];
  edit_axis.core_start = axis.core_start;
  edit_axis.core_end = axis.core_end;
  edit_axis.core_cell_size = axis.core_cell_size;
  edit_axis.core_node_count = axis.core_node_count;
  display_core_mesh(edit_axis);
  apply_enabled = cancel_enabled = false;
}

void MeshEditor::reset_all_changes() {
  if (current_tab < 0 || current_tab >= kOptionsTab) return;
  hide_edit_boxes();
  edit_axis = axes()[static_cast<std::size_t>(current_tab)];
  display_core_mesh(edit_axis);
  load_mesh_defintions(edit_axis.start_padding_count, edit_axis.start_padding_list, start_padding);
  load_mesh_defintions(edit_axis.end_padding_count, edit_axis.end_padding_list, end_padding);
  set_change_buttons(false);
}

bool MeshEditor::done() {
  for (const auto& axis : axes()) {
    if (axis.cell_count() == 0) {
      kestrine::prompt::message_box("The mesh is not correctly defined");
      return false;
    }
  }
  save_padding_settings(axes());
  util::util_state().dialog_cancelled = 0;
  closed = true;
  return true;
}

void MeshEditor::cancel() {
  util::util_state().dialog_cancelled = -1;
  closed = true;
}

void MeshEditor::display_mesh() { view.display_mesh(axes()); }

void MeshEditor::load_node_display(int32_t indmesh) {
  const int32_t index = axis_of(indmesh);
  auto& axis = axes()[static_cast<std::size_t>(index)];
  build_axis(index, axis);
  show_counts();
  start_padding_visible = index != kMeshAxisZ;
  current_axis = index;
  load_mesh_grid(axis);
  display_mesh();
  edit_axis = axis;
  if (padding_caption == kDisplayCaption) reset_all_changes();
  set_change_buttons(false);
}

void MeshEditor::tab_clicked(int32_t tab) {
  hide_edit_boxes();
  current_tab = tab;
  if (tab >= kOptionsTab) {
    display_frame_visible = false;
    return;
  }
  edit_axis = axes()[static_cast<std::size_t>(tab)];
  display_frame_visible = true;
  load_node_display(tab);
}

void MeshEditor::reset_view() { view.reset(axes()); }

void MeshEditor::reset_mesh() { initialise_mesh_display(); }

}  // namespace orvex::output
