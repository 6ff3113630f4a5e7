// The definitions page of the mesh editor: the page switch, the padding grids with their
// in-place edit boxes, the count boxes that grow or cut a multiplier list at every
// keystroke, and the filling and reading back of the grids.
#include "export/ubc3d/mesh/mesh_editor.h"

#include "export/ubc3d/mesh/mesh_padding_lists.h"
#include "prompt/prompt.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"
#include "view/control_event_guard.h"

#include <algorithm>
#include <optional>
#include <string>

namespace orvex::output {

namespace {

bool handlers_held() { return view::view_state().control_event_guard; }

// A count or multiplier the padding accepts: a number of at least 1.
std::optional<double> padding_number(const std::string& text) {
  const auto value = util::entry_number(text);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

int32_t whole(double value) { return static_cast<int32_t>(util::round_half_even(value)); }

}  // namespace

void MeshEditor::load_mesh_defintions(int32_t nsplit, const std::string& mesh_padding,
                                      PaddingControls& controls) {
  view::ControlEventGuardScope guard;
  const auto shown = util::entry_number(controls.count_text);
  if (!shown || *shown != nsplit) controls.count_text.clear();
  for (auto& value : controls.grid.values) value.clear();
  if (mesh_padding.empty()) return;
  if (controls.count_text.empty()) controls.count_text = std::to_string(nsplit);
  controls.grid.values.assign(static_cast<std::size_t>(std::max(nsplit, 0)), std::string());
  std::string list = mesh_padding;
  for (auto& value : controls.grid.values) value = util::next_token(list);
}

void MeshEditor::unload_mesh_defintions(int32_t& nsplit, std::string& mesh_padding,
                                        const PaddingControls& controls, int32_t& ierr) {
  const auto count = util::entry_number(controls.count_text);
  if (!count) {
    kestrine::prompt::message_box("The count is invalid");
    ierr = -1;
    return;
  }
  if (*count < 1) {
    kestrine::prompt::message_box("The count must be at least 1");
    ierr = -1;
    return;
  }
  std::string list;
  for (std::size_t i = 0; i < controls.grid.values.size(); ++i) {
    const std::string line = "The split value on line " + std::to_string(i + 1);
    const auto value = util::entry_number(controls.grid.values[i]);
    if (!value) {
      kestrine::prompt::message_box(line + " is invalid");
      ierr = -1;
      return;
    }
    if (*value < 1) {
      kestrine::prompt::message_box(line + " must be positive");
      ierr = -1;
      return;
    }
    list += " " + controls.grid.values[i];
  }
  nsplit = whole(*count);
  mesh_padding = list;
}

void MeshEditor::padding_clicked() {
  hide_edit_boxes();
  if (padding_caption == kPaddingCaption) {
    display_core_mesh(edit_axis);
    load_mesh_defintions(edit_axis.start_padding_count, edit_axis.start_padding_list,
                         start_padding);
    load_mesh_defintions(edit_axis.end_padding_count, edit_axis.end_padding_list, end_padding);
    padding_caption = kDisplayCaption;
    plan_frame_visible = false;
  } else {
    padding_caption = kPaddingCaption;
    plan_frame_visible = true;
  }
  set_change_buttons(false);
}

void MeshEditor::padding_grid_clicked(PaddingSide side, int32_t row, int32_t column) {
  hide_edit_boxes();
  padding_row = row;
  PaddingControls& controls = padding(side);
  if (column == 0 || row <= 0 || row >= controls.grid.row_count()) return;
  controls.edit_text = controls.grid.values[static_cast<std::size_t>(row - 1)];
  controls.edit_visible = true;
}

void MeshEditor::padding_grid_scrolled(PaddingSide side) { padding(side).edit_visible = false; }

void MeshEditor::padding_edit_changed(PaddingSide side, const std::string& text) {
  PaddingControls& controls = padding(side);
  controls.edit_text = text;
  if (!controls.edit_visible) return;
  if (!padding_number(text)) return;
  if (padding_row < 1 || padding_row >= controls.grid.row_count()) return;
  controls.grid.values[static_cast<std::size_t>(padding_row - 1)] = text;
  set_change_buttons(true);
}

void MeshEditor::padding_edit_lost_focus() { hide_edit_boxes(); }

void MeshEditor::start_count_changed(const std::string& text) {
  start_padding.count_text = text;
  if (handlers_held()) return;
  const auto value = padding_number(text);
  if (!value) return;
  if (*value != edit_axis.start_padding_count) {
    const MeshPadding present{edit_axis.start_padding_count, edit_axis.start_padding_list};
    const int32_t n = whole(*value);
    const MeshPadding next =
        present.count <= 0 ? start_padding_for_count(n) : resized_start_padding(present, n);
    edit_axis.start_padding_count = next.count;
    edit_axis.start_padding_list = next.list;
    load_mesh_defintions(edit_axis.start_padding_count, edit_axis.start_padding_list,
                         start_padding);
  }
  set_change_buttons(true);
}

void MeshEditor::end_count_changed(const std::string& text) {
  end_padding.count_text = text;
  if (handlers_held()) return;
  const auto value = padding_number(text);
  if (!value || *value == edit_axis.end_padding_count) return;
  const MeshPadding present{edit_axis.end_padding_count, edit_axis.end_padding_list};
  const int32_t n = whole(*value);
  MeshPadding next;
  if (present.count > 0)
    next = resized_end_padding(present, n);
  else
    next = current_tab < kMeshAxisZ ? end_padding_for_count(n) : depth_padding_for_count(n);
  edit_axis.end_padding_count = next.count;
  edit_axis.end_padding_list = next.list;
  load_mesh_defintions(edit_axis.end_padding_count, edit_axis.end_padding_list, end_padding);
  set_change_buttons(true);
}

}  // namespace orvex::output
