#include "import/definitions/geosoft_definitions_dialog.h"

#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/user_column_definitions.h"
#include "util/numbers/print_numbers.h"
#include "util/util_state.h"

#include "base/text.h"
#include "prompt/prompt.h"

#include <algorithm>

namespace orvex::import {

namespace {

const std::array<std::string, GeosoftDefinitionsDialog::kGridColumns> kHeaders = {
    " Column", " Name", " Sample", " Scale", " Database Name"};

int32_t shown_column_count() {
  return std::clamp(import_state().column_mapping.column_count, 0, kColumnSlots);
}

}  // namespace

GeosoftDefinitionsDialog::GeosoftDefinitionsDialog()
    : entries_(database_name_entries(import_options().import_data_type)),
      field_code_list_position_(static_cast<size_t>(kColumnSlots) + 1, 0),
      working_(import_state().user_columns),
      column_count_(shown_column_count()) {
  for (size_t k = 0; k < entries_.size(); ++k) {
    const ColumnFieldCode code = entries_[k].code;
    if (code >= 0 && code <= kColumnSlots)
      field_code_list_position_[static_cast<size_t>(code)] = static_cast<int32_t>(k);
  }
  display_geosoft_names();
}

int32_t GeosoftDefinitionsDialog::list_position_of(ColumnFieldCode code) const {
  // Codes outside the table come only from outside the dialog; they show as ignored.
  if (code < 0 || code > kColumnSlots) return 0;
  return field_code_list_position_[static_cast<size_t>(code)];
}

const std::string& GeosoftDefinitionsDialog::entry_text(ColumnFieldCode code) const {
  return entries_[static_cast<size_t>(list_position_of(code))].text;
}

void GeosoftDefinitionsDialog::display_geosoft_names() {
  const ColumnMapping& m = import_state().column_mapping;
  grid_.assign(static_cast<size_t>(column_count_) + 1, {});
  grid_[0] = kHeaders;
  for (int32_t i = 1; i <= column_count_; ++i) {
    const auto k = static_cast<size_t>(i);
    grid_[k] = {" " + std::to_string(i), m.column_names[k], m.column_samples[k],
                util::plain_number_text(working_.user_scale[k]),
                entry_text(working_.user_field_code[k])};
  }
  editor_armed_ = true;
}

const std::string& GeosoftDefinitionsDialog::cell(int32_t row, int32_t col) const {
  static const std::string none;
  if (row < 0 || row >= row_count() || col < 0 || col >= kGridColumns) return none;
  return grid_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void GeosoftDefinitionsDialog::set_cell(int32_t row, int32_t col, std::string text) {
  if (row <= 0 || row >= row_count() || col < 0 || col >= kGridColumns) return;
  grid_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
}

void GeosoftDefinitionsDialog::close_editors() { editor_ = Editor::None; }

void GeosoftDefinitionsDialog::click(const Selection& selection) {
  editor_armed_ = false;
  close_editors();
  if (selection.row < 1 || selection.row >= row_count() || selection.col < kScale ||
      selection.col >= kGridColumns || selection.last_row != selection.row)
    return;
  current_row_ = selection.row;
  current_col_ = selection.col;
  if (current_col_ == kScale) {
    scale_text_ = cell(current_row_, kScale);
    editor_ = Editor::Scale;
  } else {
    editor_ = Editor::List;
    // The list raises its selection event for this too; the editors are not armed yet,
    // so it is not taken for the user's choice.
    select_in_list(list_position_of(working_.user_field_code[static_cast<size_t>(current_row_)]));
  }
  editor_armed_ = true;
}

void GeosoftDefinitionsDialog::select_in_list(int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(entries_.size())) return;
  list_selection_ = position;
  if (!editor_armed_ || editor_ != Editor::List) return;
  const DatabaseNameEntry& chosen = entries_[static_cast<size_t>(position)];
  working_.user_field_code[static_cast<size_t>(current_row_)] = chosen.code;
  if (chosen.code >= 0 && chosen.code <= kColumnSlots)
    field_code_list_position_[static_cast<size_t>(chosen.code)] = position;
  close_editors();
  set_cell(current_row_, kDatabaseName, chosen.text);
}

void GeosoftDefinitionsDialog::list_escape() {
  if (editor_ != Editor::List) return;
  // Going back to the current entry is no choice: a code without an entry keeps its code.
  const bool armed = editor_armed_;
  editor_armed_ = false;
  select_in_list(list_position_of(working_.user_field_code[static_cast<size_t>(current_row_)]));
  editor_armed_ = armed;
}

void GeosoftDefinitionsDialog::list_focus_lost() {
  if (editor_ == Editor::List) close_editors();
}

void GeosoftDefinitionsDialog::scale_escape() {
  if (editor_ == Editor::Scale) scale_text_ = cell(current_row_, kScale);
}

void GeosoftDefinitionsDialog::scale_focus_lost() {
  if (!editor_armed_ || editor_ != Editor::Scale) return;
  const std::optional<double> value = util::read_plain_number(scale_text_);
  if (kestrine::base::trim_blanks(scale_text_).empty() || !value) {
    kestrine::prompt::message_box("Data scale is invalid");
    scale_text_ = cell(current_row_, kScale);
    return;
  }
  set_cell(current_row_, kScale, scale_text_);
  working_.user_scale[static_cast<size_t>(current_row_)] = static_cast<float>(*value);
  close_editors();
}

void GeosoftDefinitionsDialog::reset_names() {
  const ColumnMapping& m = import_state().column_mapping;
  working_.user_name_count = 0;
  for (int32_t i = 1; i <= kHeaderColumns || i <= column_count_; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool named = i <= column_count_;
    working_.user_field_code[k] = named ? m.column_field_code[k] : 0;
    working_.user_scale[k] = named ? m.column_scale[k] : 1.0f;
  }
  close_editors();
  display_geosoft_names();
  kestrine::prompt::message_box("The names have been reset");
}

void GeosoftDefinitionsDialog::done() {
  for (int32_t i = 1; i <= column_count_; ++i) {
    const auto k = static_cast<size_t>(i);
    working_.user_database_name[k] = entry_text(working_.user_field_code[k]);
  }
  // The check reads the program's definitions: put the copy there, and take it back
  // when the check refuses it, so that a refused Done changes nothing.
  UserColumnDefinitions& in_force = import_state().user_columns;
  UserColumnDefinitions before = in_force;
  in_force = working_;
  int32_t status = 0;
  check_data_names(status);
  if (status < 0) {
    in_force = std::move(before);
    return;
  }
  close_editors();
  util::util_state().dialog_cancelled = 0;
  open_ = false;
  accepted_ = true;
}

void GeosoftDefinitionsDialog::cancel() {
  util::util_state().dialog_cancelled = -1;
  open_ = false;
}

}  // namespace orvex::import
